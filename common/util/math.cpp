#include "util/math.h"

namespace util {

namespace {

// x87 control word: round to nearest even, 64-bit significand, all six exceptions masked.
constexpr unsigned short X87_CONTROL_WORD = 0x037F;

}  // namespace

int round(double v) {
    // fistp converts in the x87 rounding mode and stores the integer indefinite (0x80000000)
    // for NaN and out-of-range values, because the invalid-operation exception is masked.
    // Widening to long double is exact; the asm pops the loaded value itself.
    int result;
    const unsigned short controlWord = X87_CONTROL_WORD;
    asm volatile(
        "fldcw %1\n\t"
        "fistpl %0"
        : "=m"(result)
        : "m"(controlWord), "t"(static_cast<long double>(v))
        : "st");
    return result;
}

int nextPowerOf2(int n) {
    for (int i = 0; i <= 30; ++i) {
        const int power = 1 << i;
        if (power >= n) {
            return power;
        }
    }
    return -1;
}

}  // namespace util
