#pragma once

#include <cfloat>
#include <span>

// The reductions, the kernels and their error analysis are written for the x87 extended format.
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "long double must be the 80-bit extended format with a 64-bit significand");
#ifdef __FAST_MATH__
#error "the arithmetic needs every rounding as written: build without -ffast-math"
#endif

namespace util {

// Sine and cosine in the 80-bit extended format, for callers that need the library's accuracy at
// a fraction of its cost for large arguments. Every finite argument is reduced by π/2 exactly
// enough that the reduced argument is known to about 2^-100 of its own size (a 256-bit window of
// 2/π, located by the argument's exponent), and the result is within TRIG_ERROR of the true
// value. Arguments that are not finite, and any whose reduced argument would be below 2^-90
// quarter turns (there is none: no finite argument comes within 2^-76 quarter turns of a
// multiple of π/2), get the C library's sinl/cosl instead.
//
// TRIG_ERROR is an absolute bound: the analysis in trig.cpp gives less than 1.2·2^-64, which is
// about one unit in the last place of a result near 1, and the constant adds a margin of more
// than three times that.
inline constexpr long double TRIG_ERROR = 0x1p-62L;

// The absolute error the fast colours allow the C library's sinl and cosl, which they compute
// alongside these functions: 64 units in the last place of a result near 1, where the library
// documents one or two. Held, like TRIG_ERROR, to correctly rounded values in the tests.
inline constexpr long double LIBRARY_ERROR = 0x1p-58L;

long double sine(long double x);
long double cosine(long double x);

// out[i] = sine(x[i]) or cosine(x[i]) as functions[i] says, bit for bit, for many arguments at
// once: each argument's reduction and kernel are long dependency chains, and a block's
// reductions are all done before its kernels so that they can overlap. out must be at least as
// long as x and functions.
enum class Trig : unsigned char { SINE, COSINE };
void sinesAndCosines(std::span<const long double> x, std::span<const Trig> functions,
                     std::span<long double> out);

}  // namespace util
