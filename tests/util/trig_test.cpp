#include "util/trig.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "support/bits.h"

namespace {

using util::Trig;

// The sanitizer build checks fewer arguments of each kind.
#if defined(__SANITIZE_ADDRESS__)
constexpr int PER_EXPONENT = 4;
constexpr int NEAR_MULTIPLES = 100000;
#else
constexpr int PER_EXPONENT = 8;
constexpr int NEAR_MULTIPLES = 200000;
#endif

using support::bits;

long double withExponent(uint64_t mantissa, int exponent) {
    return std::ldexp(static_cast<long double>(mantissa | (uint64_t{1} << 63)), exponent - 63);
}

// One unit in the last place of v.
long double ulp(long double v) {
    int e;
    std::frexp(v, &e);
    return std::ldexp(1.0L, e - 64);
}

// The library and util::sine/cosine are two independent reductions and kernels. The fractal's
// proof assumes each within a few units of 2^-64 of the true value (TRIG_ERROR for these
// functions, LIBRARY_ERROR for the library), which trig_oracle_test.cpp holds to MPFR; their
// agreement over every exponent of the format is a quick cross-check of the two. Each
// exponent's arguments use a different window of the 2/π table.
TEST(Trig, AgreesWithTheLibraryAtEveryExponent) {
    std::mt19937_64 random(7);
    long double worst = 0;
    for (int exponent = -60; exponent <= 16383; ++exponent) {
        for (int i = 0; i < PER_EXPONENT; ++i) {
            long double x = withExponent(random(), exponent);
            if (!std::isfinite(x)) continue;
            if (i % 2 == 1) x = -x;
            const long double ds = std::fabs(util::sine(x) - sinl(x));
            const long double dc = std::fabs(util::cosine(x) - cosl(x));
            worst = std::max({worst, ds, dc});
            ASSERT_LE(ds, util::TRIG_ERROR) << "sine of " << x;
            ASSERT_LE(dc, util::TRIG_ERROR) << "cosine of " << x;
        }
    }
    // Both are within about one unit; the largest difference seen is one unit of 2^-64.
    EXPECT_LE(worst, 0x1p-63L);
}

// Arguments the fractal produces: sums of floats up to about 2^20 with times up to a day.
TEST(Trig, AgreesWithTheLibraryOnTheFractalsArguments) {
    std::mt19937_64 random(8);
    std::uniform_real_distribution<double> magnitude(-20.0, 20.0);
    for (int i = 0; i < 20000; ++i) {
        const long double x =
            static_cast<long double>(std::exp2(magnitude(random))) * (i % 2 ? 1 : -1) +
            static_cast<float>(i * 4.3);
        ASSERT_LE(std::fabs(util::sine(x) - sinl(x)), util::TRIG_ERROR) << x;
        ASSERT_LE(std::fabs(util::cosine(x) - cosl(x)), util::TRIG_ERROR) << x;
    }
}

// Near a multiple of π/2 the result is small and an argument reduction that keeps too few bits
// loses its significand: the relative error must stay at a couple of units in the last place.
TEST(Trig, KeepsTheFullSignificandNearMultiplesOfHalfPi) {
    // π/2 as the sum of two long doubles; n·π/2 rounded is within one unit of a multiple.
    const long double halfPiHigh = 0xC90FDAA22168C235p-63L;
    const long double halfPiLow = -0xECE675D1FC8F8CBBp-129L;
    for (int n = 1; n < NEAR_MULTIPLES; ++n) {
        const long double x = n * halfPiHigh + n * halfPiLow;
        // sin at odd multiples and cos at even ones are near 1; the others are the small ones.
        const long double small = n % 2 ? util::cosine(x) : util::sine(x);
        const long double reference = n % 2 ? cosl(x) : sinl(x);
        ASSERT_NE(reference, 0.0L);
        // The largest difference seen is one unit.
        ASSERT_LE(std::fabs(small - reference), 2 * ulp(reference)) << "n = " << n << ", x = " << x;
    }
}

TEST(Trig, EdgeValues) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    // Signed zeros and tiny arguments: sin x = x, cos x = 1.
    EXPECT_EQ(bits(util::sine(0.0L)), bits(0.0L));
    EXPECT_EQ(bits(util::sine(-0.0L)), bits(-0.0L));
    EXPECT_EQ(bits(util::cosine(-0.0L)), bits(1.0L));
    EXPECT_EQ(bits(util::sine(0x1p-70L)), bits(0x1p-70L));
    EXPECT_EQ(bits(util::sine(LDBL_TRUE_MIN)), bits(LDBL_TRUE_MIN));
    EXPECT_EQ(bits(util::cosine(0x1p-61L)), bits(1.0L));
    // Just above the direct range the reduction takes over; the two meet without a step.
    for (long double x : {0x1p-60L, 0.5L, 0.78125L, 0.7853981633974483L, 1.0L, 2.0L, 3.0L}) {
        EXPECT_LE(std::fabs(util::sine(x) - sinl(x)), 0x1p-63L) << x;
        EXPECT_LE(std::fabs(util::cosine(x) - cosl(x)), 0x1p-63L) << x;
        EXPECT_EQ(bits(util::sine(-x)), bits(-util::sine(x))) << x;
        EXPECT_EQ(bits(util::cosine(-x)), bits(util::cosine(x))) << x;
    }
    // Where the reduction in the 80-bit format hands over to the one in integers.
    for (long double x : {std::nextafter(0x1p31L, 0.0L), 0x1p31L, 0x1.0000002p31L}) {
        EXPECT_LE(std::fabs(util::sine(x) - sinl(x)), 0x1p-63L) << x;
        EXPECT_LE(std::fabs(util::cosine(x) - cosl(x)), 0x1p-63L) << x;
    }
    // The largest finite arguments, whose exponent the reduction reads from the 80-bit value.
    for (long double x : {LDBL_MAX, -LDBL_MAX, 0x1p1024L, 0x1.fffffffffffffffep1023L}) {
        EXPECT_LE(std::fabs(util::sine(x) - sinl(x)), util::TRIG_ERROR) << x;
        EXPECT_LE(std::fabs(util::cosine(x) - cosl(x)), util::TRIG_ERROR) << x;
    }
    // A significand that rounds up to the next power of two in double, where the exponent read
    // from the double is one too high.
    const long double carry = 0xFFFFFFFFFFFFFFFFp-60L;
    EXPECT_LE(std::fabs(util::sine(carry) - sinl(carry)), util::TRIG_ERROR);
    EXPECT_LE(std::fabs(util::cosine(carry) - cosl(carry)), util::TRIG_ERROR);
    // Not finite: the library's own NaN.
    for (long double x : {inf, -inf, nan}) {
        EXPECT_EQ(bits(util::sine(x)), bits(sinl(x))) << x;
        EXPECT_EQ(bits(util::cosine(x)), bits(cosl(x))) << x;
    }
}

TEST(Trig, ManyAtOnceGivesTheSameBitsAsOneAtATime) {
    std::mt19937_64 random(9);
    std::vector<long double> x;
    std::vector<Trig> functions;
    const long double specials[] = {0.0L,
                                    -0.0L,
                                    0x1p-65L,
                                    std::numeric_limits<long double>::infinity(),
                                    std::numeric_limits<long double>::quiet_NaN(),
                                    LDBL_MAX};
    for (long double s : specials) x.push_back(s);
    // 1001 arguments: the last block is a short one.
    while (x.size() < 1001) {
        x.push_back(withExponent(random(), static_cast<int>(random() % 200) - 20) *
                    (random() % 2 ? 1 : -1));
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        functions.push_back(random() % 2 ? Trig::COSINE : Trig::SINE);
    }
    std::vector<long double> out(x.size());
    util::sinesAndCosines(x, functions, out);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const long double one =
            functions[i] == Trig::COSINE ? util::cosine(x[i]) : util::sine(x[i]);
        EXPECT_EQ(bits(out[i]), bits(one)) << i << ": " << x[i];
    }
}

}  // namespace
