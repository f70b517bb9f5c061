#pragma once

namespace util {

// Rounds to the nearest int, a tie to the even one, in the x87 unit. It first puts the unit into
// the system's mode (round to nearest even, 64-bit extended precision, all exceptions masked) and
// leaves that mode in force. A NaN or a result outside the int range gives -2147483648.
int round(double v);

// The smallest 2^i (0 <= i <= 30) not below n, so 1 for every n <= 1; -1 when n > 2^30.
int nextPowerOf2(int n);

}  // namespace util
