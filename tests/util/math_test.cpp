/*
 * Checks rounding a double to an int and raising an int to a power of two, each against a table of
 * inputs and expected results. Rounding also depends on the x87 control word, which belongs to the
 * thread and outlives a call, so two small helpers read and write it. The test that changes this
 * word saves it first and puts it back at the end.
 */
#include "util/math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>

namespace util {
namespace {

uint16_t x87ControlWord() {
    uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void setX87ControlWord(uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

struct RoundCase {
    double value;
    int expected;
};

TEST(MathTest, RoundGoesToTheNearestIntegerTiesToEven) {
    const RoundCase cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {-0.5, 0},
        {2.4999999999999996, 2},
        {400.89, 401},
        {21.875, 22},
        {-7.6, -8},
        {2147483647.0, INT_MAX},
        {2147483647.4, INT_MAX},
        {-2147483648.0, INT_MIN},
        // A tie that rounds to the even -2^31 is still in range.
        {-2147483648.5, INT_MIN},
        // Outside the range, NaN and infinities all give the integer indefinite.
        {2147483647.5, INT_MIN},
        {1e10, INT_MIN},
        {-1e10, INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MIN},
        {-std::numeric_limits<double>::infinity(), INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(round(c.value), c.expected) << c.value;
    }
}

TEST(MathTest, RoundReestablishesTheX87ModeAndLeavesItInForce) {
    const uint16_t saved = x87ControlWord();
    // Round toward zero, double precision, invalid operation unmasked.
    setX87ControlWord(0x0E7E);
    EXPECT_EQ(round(2.7), 3);
    // The word now selects rounding to nearest, extended precision and masked exceptions; round()
    // does not put the caller's mode back.
    EXPECT_EQ(x87ControlWord(), 0x037F);
    // Set again because the first call to round() has already replaced the mode.
    setX87ControlWord(0x0E7E);
    EXPECT_EQ(round(1e10), INT_MIN);  // would trap if the invalid operation were unmasked
    EXPECT_EQ(x87ControlWord(), 0x037F);
    setX87ControlWord(saved);
}

struct PowerCase {
    int n;
    int expected;
};

TEST(MathTest, NextPowerOf2) {
    // Anything up to 1 gives 1, and a power of two gives itself. Above 2^30 the next power, 2^31,
    // doesn't fit an int, so the result is -1.
    const PowerCase cases[] = {
        {16, 16},
        {17, 32},
        {1, 1},
        {2, 2},
        {3, 4},
        {0, 1},
        {-5, 1},
        {INT_MIN, 1},
        {1 << 30, 1 << 30},
        {(1 << 30) - 1, 1 << 30},
        {(1 << 30) + 1, -1},
        {INT_MAX, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nextPowerOf2(c.n), c.expected) << c.n;
    }
}

}  // namespace
}  // namespace util
