// The double sine and cosine of the fast colours held to MPFR: their error, bounded in MPFR from
// the argument's exact 80-bit value, stays within FAST_TRIG_ERROR, on which every float that the
// fast colours decide from them rests. The test prints the worst error it meets, in units of
// 2^-53.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

#include "fractal.h"
#include "support/trigoracle.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int PER_EXPONENT = 200;
constexpr int NEAR_MULTIPLES = 5000;
#else
constexpr int PER_EXPONENT = 1000;
constexpr int NEAR_MULTIPLES = 50000;
#endif

// The larger of the two errors of fastSine(x) and fastCosine(x), bounded above.
long double worstError(support::TrigOracle& oracle, long double x) {
    oracle.setArgument(x);
    return std::fmax(oracle.sineError(fastSine(x)), oracle.cosineError(fastCosine(x)));
}

class Worst {
  public:
    void add(long double x, long double error) {
        if (error > error_) {
            error_ = error;
            x_ = x;
        }
    }
    long double error() const { return error_; }
    long double argument() const { return x_; }

  private:
    long double error_ = 0;
    long double x_ = 0;
};

void report(const char* what, const Worst& worst) {
    std::printf("%s: worst error %.3f units of 2^-53, at %La\n", what,
                static_cast<double>(worst.error() * 0x1p53L), worst.argument());
}

// Every binade from 2^-70 to the limit, both signs, with random 64-bit significands: each
// binade reaches the kernel through a different number of quarter turns and a different share
// of the argument's low part.
TEST(FastTrigOracle, RandomArgumentsOfEveryBinade) {
    std::mt19937_64 random(53);
    support::TrigOracle oracle;
    Worst worst;
    const int top = std::ilogb(FAST_TRIG_LIMIT);
    for (int exponent = -70; exponent < top; ++exponent) {
        for (int i = 0; i < PER_EXPONENT; ++i) {
            const uint64_t significand = random() | (uint64_t{1} << 63);
            long double x = std::ldexp(static_cast<long double>(significand), exponent - 63);
            if (i % 2) x = -x;
            worst.add(x, worstError(oracle, x));
        }
    }
    report("random arguments", worst);
    EXPECT_LE(worst.error(), FAST_TRIG_ERROR);
}

// The long doubles nearest to multiples of π/2, and their neighbours: the reduced argument is
// then tiny and the reduction's absolute error is all there is; and the odd multiples of π/4,
// where the kernels reach their widest arguments.
TEST(FastTrigOracle, NearMultiplesOfAQuarterTurnAndHalfway) {
    std::mt19937_64 random(54);
    const long double limit = FAST_TRIG_LIMIT;
    const long double quarterTurns = limit / 1.5707963267948966192L;
    std::uniform_int_distribution<int64_t> multiple(1, static_cast<int64_t>(quarterTurns) - 2);
    mpfr_t piOverFour, m;
    mpfr_inits2(256, piOverFour, m, (mpfr_ptr) nullptr);
    mpfr_const_pi(piOverFour, MPFR_RNDN);
    mpfr_div_2ui(piOverFour, piOverFour, 2, MPFR_RNDN);
    support::TrigOracle oracle;
    Worst nearMultiples;
    Worst halfway;
    for (int i = 0; i < NEAR_MULTIPLES; ++i) {
        // Even multiples of π/4 are multiples of π/2; odd ones lie halfway between.
        const int64_t k = 2 * multiple(random) + (i % 2);
        mpfr_mul_si(m, piOverFour, static_cast<long>(k), MPFR_RNDN);
        long double x = mpfr_get_ld(m, MPFR_RNDN);
        if (i % 4 >= 2) x = -x;
        for (int step = 0; step < 3; ++step) {
            (k % 2 ? halfway : nearMultiples).add(x, worstError(oracle, x));
            x = std::nextafter(x, 2 * x);
        }
    }
    mpfr_clears(piOverFour, m, (mpfr_ptr) nullptr);
    report("near multiples of pi/2", nearMultiples);
    report("near odd multiples of pi/4", halfway);
    EXPECT_LE(nearMultiples.error(), FAST_TRIG_ERROR);
    EXPECT_LE(halfway.error(), FAST_TRIG_ERROR);
}

// Zero, the smallest arguments, and the largest below the limit.
TEST(FastTrigOracle, EndsOfTheRange) {
    support::TrigOracle oracle;
    const long double limit = FAST_TRIG_LIMIT;
    const long double cases[] = {
        0.0L,
        -0.0L,
        0x1p-16445L,
        0x1p-149L,
        -0x1p-100L,
        std::nextafter(limit, 0.0L),
        -std::nextafter(limit, 0.0L),
        std::nextafter(static_cast<long double>(0x1.fffffffffffffp19), limit)};
    for (long double x : cases) {
        EXPECT_LE(worstError(oracle, x), FAST_TRIG_ERROR) << static_cast<double>(x);
    }
}

}  // namespace
