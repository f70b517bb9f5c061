// util::sine / util::cosine and the C library's sinl / cosl held to MPFR's correctly rounded
// sine and cosine: the absolute error of each is bounded in MPFR from the argument's exact value,
// never in the 80-bit format. util's bound is TRIG_ERROR, and two units in the last place of the
// result; the library's, which the fast colours rely on, is LIBRARY_ERROR. The tests print the
// worst errors they meet.
// DISABLED_ManyRandomSignificandsAtEveryExponent is a larger run on demand: run
// util_trig_oracle_test with --gtest_also_run_disabled_tests --gtest_filter='*Many*'.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "support/trigoracle.h"
#include "util/trig.h"

namespace {

// The sanitizer build checks fewer significands of each binade (MPFR's time dominates either
// way).
#if defined(__SANITIZE_ADDRESS__)
constexpr int EDGE_SIGNIFICANDS = 2;
constexpr int RANDOM_SIGNIFICANDS = 2;
constexpr int NEAR_MULTIPLES = 10000;
#else
constexpr int EDGE_SIGNIFICANDS = 6;
constexpr int RANDOM_SIGNIFICANDS = 5;
constexpr int NEAR_MULTIPLES = 50000;
#endif

// The 80-bit value with the given sign-and-exponent word and 64-bit significand.
long double fromBits(uint16_t signAndExponent, uint64_t significand) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, sizeof significand);
    std::memcpy(bytes + 8, &signAndExponent, sizeof signAndExponent);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

using Oracle = support::TrigOracle;

// The largest error of one function over the arguments seen, in units of unit.
struct Worst {
    const char* name;
    long double bound;
    long double unit;
    const char* unitName;
    long double error = 0;
    long double argument = 0;
    std::size_t count = 0;
    std::size_t overBound = 0;

    void add(long double x, long double e) {
        ++count;
        overBound += e > bound;
        if (e > error) {
            error = e;
            argument = x;
        }
    }

    void print() const {
        std::printf("%-12s worst %.4Lf %s at %La over %zu values, %zu above %Lg\n", name,
                    error / unit, unitName, argument, count, overBound, bound / unit);
    }
};

// util::sine / cosine and sinl / cosl of x against the oracle.
class Measure {
  public:
    void operator()(long double x) {
        oracle_.setArgument(x);
        const long double s = util::sine(x);
        const long double c = util::cosine(x);
        sine.add(x, oracle_.sineError(s));
        cosine.add(x, oracle_.cosineError(c));
        // Relative to the result too: near a multiple of π/2 one of them is tiny, and only a
        // reduction that keeps the full significand keeps its last bits.
        relativeSine.add(x, oracle_.sineUlps(s));
        relativeCosine.add(x, oracle_.cosineUlps(c));
        librarySine.add(x, oracle_.sineError(sinl(x)));
        libraryCosine.add(x, oracle_.cosineError(cosl(x)));
        const std::size_t over =
            sine.overBound + cosine.overBound + relativeSine.overBound + relativeCosine.overBound;
        if (over > reported_ && reported_ < 10) {
            reported_ = over;
            ADD_FAILURE() << "x = " << std::hexfloat << x << ": sine " << s << " (error "
                          << oracle_.sineError(s) << "), cosine " << c << " (error "
                          << oracle_.cosineError(c) << ")";
        }
    }

    void print() const {
        sine.print();
        cosine.print();
        relativeSine.print();
        relativeCosine.print();
        librarySine.print();
        libraryCosine.print();
    }

    static constexpr long double UNIT = 0x1p-64L;
    Worst sine{"util::sine", util::TRIG_ERROR, UNIT, "units of 2^-64"};
    Worst cosine{"util::cosine", util::TRIG_ERROR, UNIT, "units of 2^-64"};
    Worst relativeSine{"util::sine", 2, 1, "units in the last place"};
    Worst relativeCosine{"util::cosine", 2, 1, "units in the last place"};
    Worst librarySine{"sinl", util::LIBRARY_ERROR, UNIT, "units of 2^-64"};
    Worst libraryCosine{"cosl", util::LIBRARY_ERROR, UNIT, "units of 2^-64"};

  private:
    Oracle oracle_;
    std::size_t reported_ = 0;
};

void expectWithinBounds(const Measure& measure) {
    measure.print();
    EXPECT_EQ(measure.sine.overBound, 0u);
    EXPECT_EQ(measure.cosine.overBound, 0u);
    EXPECT_EQ(measure.relativeSine.overBound, 0u);
    EXPECT_EQ(measure.relativeCosine.overBound, 0u);
    // The fast colours take the library's value to lie within LIBRARY_ERROR of the truth.
    EXPECT_EQ(measure.librarySine.overBound, 0u);
    EXPECT_EQ(measure.libraryCosine.overBound, 0u);
}

// Every binade of the format, from the lowest subnormal bit to the largest finite exponent: the
// edges significands 2^p + j and 2^(p+1) - 1 - j for j < edge, and random ones, each with both
// signs. Each exponent reads a different window of the 2/π table, and the edges are where
// reading the exponent can go wrong.
void everyBinade(int edge, int random, uint64_t seed, Measure& measure) {
    std::mt19937_64 generator(seed);
    auto both = [&](uint16_t exponent, uint64_t significand) {
        measure(fromBits(exponent, significand));
        measure(fromBits(exponent | 0x8000, significand));
    };
    // Subnormals: significand in [2^p, 2^(p+1)), exponent field 0.
    for (int p = 0; p < 63; ++p) {
        const uint64_t first = uint64_t{1} << p;
        const uint64_t last = first + (first - 1);
        for (int j = 0; j < edge && first + j <= last; ++j) {
            both(0, first + j);
            if (last - j > first + (edge - 1)) both(0, last - j);
        }
        for (int i = 0; i < random; ++i) both(0, first | (generator() & (first - 1)));
    }
    const uint64_t top = uint64_t{1} << 63;
    const uint64_t all = ~uint64_t{0};
    // Where rounding to double (53 bits) turns from 2^63 or 2^64 to its neighbour, ties included.
    const uint64_t doubleEdges[] = {top + 1023, top + 1024, top + 1025,
                                    all - 1024, all - 1023, all - 1022};
    for (uint16_t exponent = 1; exponent < 0x7FFF; ++exponent) {
        for (int j = 0; j < edge; ++j) {
            both(exponent, top + j);
            both(exponent, all - j);
        }
        for (uint64_t significand : doubleEdges) both(exponent, significand);
        for (int i = 0; i < random; ++i) both(exponent, top | generator());
    }
}

// A function that returned NaN or an infinity must fail the bound, not slip past a comparison.
TEST(TrigOracle, ANonFiniteValueIsTheLargestError) {
    Oracle oracle;
    oracle.setArgument(1.0L);
    for (long double value : {NAN, -NAN, INFINITY, -INFINITY}) {
        EXPECT_EQ(oracle.sineError(value), HUGE_VALL) << static_cast<double>(value);
        EXPECT_EQ(oracle.cosineError(value), HUGE_VALL) << static_cast<double>(value);
    }
    EXPECT_LT(oracle.sineError(sinl(1.0L)), 0x1p-64L);
}

TEST(TrigOracle, EveryBinadeAtBothEdgesAndRandomSignificands) {
    Measure measure;
    everyBinade(EDGE_SIGNIFICANDS, RANDOM_SIGNIFICANDS, 13, measure);
    expectWithinBounds(measure);
}

// nπ/2 rounded to the format, moved by delta first (delta = 0 for the multiples themselves).
long double nearMultiple(mpfr_srcptr halfPi, uint64_t n, long double delta) {
    mpfr_t v;
    mpfr_init2(v, mpfr_get_prec(halfPi));
    mpfr_mul_ui(v, halfPi, static_cast<unsigned long>(n), MPFR_RNDN);
    mpfr_add_d(v, v, static_cast<double>(delta), MPFR_RNDN);
    const long double x = mpfr_get_ld(v, MPFR_RNDN);
    mpfr_clear(v);
    return x;
}

// Where the reductions hand over: 2^-60, below which sin x is x and cos x is 1; 2^31, where the
// reduction in the 80-bit format ends; and arguments near multiples of π/2, whose reduced
// argument is tiny and which the integer reduction takes from the other below 2^-25.
TEST(TrigOracle, WhereTheReductionsHandOver) {
    Measure measure;
    // x and count neighbours on each side, with both signs.
    auto neighbours = [&](long double x, int count) {
        long double below = x;
        long double above = x;
        measure(x);
        measure(-x);
        for (int i = 0; i < count; ++i) {
            below = std::nextafter(below, 0.0L);
            above = std::nextafter(above, HUGE_VALL);
            for (long double v : {below, above}) {
                measure(v);
                measure(-v);
            }
        }
    };
    neighbours(0x1p-60L, 16);
    neighbours(0x1p31L, 16);

    mpfr_t halfPi;
    mpfr_init2(halfPi, 256);
    mpfr_const_pi(halfPi, MPFR_RNDN);
    mpfr_div_2ui(halfPi, halfPi, 1, MPFR_RNDN);
    // The first multiples, and multiples up to 2^62 where the format still resolves a tiny
    // reduced argument; each also moved by about 2^-25, the moderate reduction's least.
    std::mt19937_64 generator(14);
    std::vector<uint64_t> multiples;
    for (int n = 1; n <= NEAR_MULTIPLES; ++n) multiples.push_back(n);
    for (int i = 0; i < NEAR_MULTIPLES / 10; ++i) {
        multiples.push_back(generator() >> (2 + generator() % 60));
    }
    for (uint64_t n : multiples) {
        if (n == 0) continue;
        neighbours(nearMultiple(halfPi, n, 0), 1);
        if (n < (uint64_t{1} << 31)) {
            for (long double delta : {0x1p-25L, -0x1p-25L, 0x1.0001p-25L, -0x0.ffffp-25L}) {
                measure(nearMultiple(halfPi, n, delta));
            }
        }
    }
    mpfr_clear(halfPi);
    expectWithinBounds(measure);
}

// The integer reduction hands an argument to the library when x·2/π is within 2^-90 of an
// integer. For x = m·2^e with a 64-bit m, the distance of m·α from the nearest integer, α =
// 2^e·2/π mod 1, is at least that of q·α for the largest denominator q < 2^64 of a convergent
// of α's continued fraction (convergents are the best approximations); where m·α stays below
// 1/2 it is m·α itself. Over every exponent that bound is far above 2^-90: no finite argument
// reaches the library. The multiples of each exponent's q that are significands are among the
// arguments nearest to a multiple of π/2, the hardest for a reduction, and are measured too.
TEST(TrigOracle, ArgumentsNearestToMultiplesOfHalfPi) {
    Measure measure;
    constexpr mpfr_prec_t PRECISION = 1024;
    constexpr long LEAST_EXPONENT = -60 - 63;       // the integer reduction's least argument
    constexpr long GREATEST_EXPONENT = 16383 - 63;  // the largest finite one's
    mpfr_t twoOverPi, scaled, alpha, y, distance, smallest;
    mpfr_inits2(GREATEST_EXPONENT + 2 * PRECISION, twoOverPi, scaled, (mpfr_ptr) nullptr);
    mpfr_const_pi(twoOverPi, MPFR_RNDN);
    mpfr_ui_div(twoOverPi, 2, twoOverPi, MPFR_RNDN);
    mpfr_inits2(PRECISION, alpha, y, distance, smallest, (mpfr_ptr) nullptr);
    mpfr_set_ui(smallest, 1, MPFR_RNDN);
    long smallestExponent = 0;
    mpz_t a, p, q, p0, q0, t, limit;
    mpz_inits(a, p, q, p0, q0, t, limit, nullptr);
    mpz_ui_pow_ui(limit, 2, 64);
    for (long e = LEAST_EXPONENT; e <= GREATEST_EXPONENT; ++e) {
        mpfr_mul_2si(scaled, twoOverPi, e, MPFR_RNDN);  // exact
        mpfr_frac(alpha, scaled, MPFR_RNDN);
        if (mpfr_cmp_d(scaled, 0x1p-65) < 0) {
            // Every m·alpha is below 1/2 and its own distance: the least is 2^63·alpha.
            mpfr_mul_2si(distance, alpha, 63, MPFR_RNDN);
            if (mpfr_less_p(distance, smallest)) {
                mpfr_set(smallest, distance, MPFR_RNDN);
                smallestExponent = e;
            }
            continue;
        }
        // Convergents p/q of alpha, starting from 0/1 (alpha < 1) and 1/0.
        mpz_set_ui(p0, 1);
        mpz_set_ui(q0, 0);
        mpz_set_ui(p, 0);
        mpz_set_ui(q, 1);
        mpfr_set(y, alpha, MPFR_RNDN);
        while (!mpfr_zero_p(y)) {
            mpfr_ui_div(y, 1, y, MPFR_RNDN);
            mpfr_get_z(a, y, MPFR_RNDD);
            mpfr_sub_z(y, y, a, MPFR_RNDN);
            mpz_set(t, q0);
            mpz_addmul(t, a, q);  // the next denominator
            if (mpz_cmp(t, limit) >= 0) break;
            mpz_swap(q0, q);
            mpz_swap(q, t);
            mpz_set(t, p0);
            mpz_addmul(t, a, p);
            mpz_swap(p0, p);
            mpz_swap(p, t);
        }
        // The two least multiples of q that are significands.
        if (mpz_sizeinbase(q, 2) <= 64) {
            const uint64_t denominator = mpz_get_ui(q);
            const uint64_t top = uint64_t{1} << 63;
            const uint64_t first = (top + denominator - 1) / denominator * denominator;
            for (uint64_t m : {first, first + denominator}) {
                if (m < top || m < first) continue;  // beyond 2^64
                const long double x = fromBits(static_cast<uint16_t>(e + 63 + 16383), m);
                measure(x);
                measure(-x);
            }
        }
        // |q·alpha - p|, alpha's own error (below 2^-1000) far below the bound.
        mpfr_mul_z(distance, alpha, q, MPFR_RNDN);
        mpfr_sub_z(distance, distance, p, MPFR_RNDN);
        mpfr_abs(distance, distance, MPFR_RNDN);
        if (mpfr_less_p(distance, smallest)) {
            mpfr_set(smallest, distance, MPFR_RNDN);
            smallestExponent = e;
        }
    }
    const long double bound = mpfr_get_ld(smallest, MPFR_RNDD);
    std::printf("x·2/π is at least %La (2^%.2Lf) from an integer; closest bound at x = m·2^%ld\n",
                bound, std::log2(bound), smallestExponent);
    EXPECT_GT(bound, 0x1p-90L);
    expectWithinBounds(measure);
    mpz_clears(a, p, q, p0, q0, t, limit, nullptr);
    mpfr_clears(twoOverPi, scaled, alpha, y, distance, smallest, (mpfr_ptr) nullptr);
}

// On demand: ten times as many random significands at every binade.
TEST(TrigOracle, DISABLED_ManyRandomSignificandsAtEveryExponent) {
    Measure measure;
    everyBinade(16, 70, 15, measure);
    expectWithinBounds(measure);
}

}  // namespace
