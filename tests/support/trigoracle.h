#pragma once

#include <mpfr.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

// MPFR's correctly rounded sine and cosine as the truth that the library's fast sines and
// cosines are held to. Only the tests named *_oracle_test.cpp link MPFR.
namespace support {

// The correctly rounded sine and cosine of one argument, each known to lie within one unit of
// PRECISION bits of the truth, and bounds on the distance of any long double from them.
class TrigOracle {
  public:
    static constexpr mpfr_prec_t PRECISION = 128;

    TrigOracle() {
        mpfr_init2(x_, 64);
        mpfr_inits2(PRECISION, sin_, cos_, (mpfr_ptr) nullptr);
        mpfr_inits2(PRECISION, low_, high_, (mpfr_ptr) nullptr);
        mpfr_inits2(64, error_, other_, (mpfr_ptr) nullptr);
    }
    ~TrigOracle() { mpfr_clears(x_, sin_, cos_, low_, high_, error_, other_, (mpfr_ptr) nullptr); }
    TrigOracle(const TrigOracle&) = delete;
    TrigOracle& operator=(const TrigOracle&) = delete;

    void setArgument(long double x) {
        mpfr_set_ld(x_, x, MPFR_RNDN);  // exact: 64 bits
        const int ternary = mpfr_sin_cos(sin_, cos_, x_, MPFR_RNDN);
        // MPFR packs the two ternary values: 0 exact, 1 rounded up, 2 rounded down.
        sinTernary_ = ternary & 3;
        cosTernary_ = (ternary >> 2) & 3;
    }

    // Upper bounds of |value - sin x| and |value - cos x|, rounded up to 64 bits, absolute or in
    // units in the last place of value (nonzero); infinite for a value that is not finite.
    long double sineError(long double value) { return error(value, sin_, sinTernary_, 0); }
    long double cosineError(long double value) { return error(value, cos_, cosTernary_, 0); }
    long double sineUlps(long double value) {
        return error(value, sin_, sinTernary_, -ulpExponent(value));
    }
    long double cosineUlps(long double value) {
        return error(value, cos_, cosTernary_, -ulpExponent(value));
    }

  private:
    // One unit in the last place of v is 2^ulpExponent(v).
    static long ulpExponent(long double v) {
        int e;
        std::frexp(v, &e);
        return std::max(e, LDBL_MIN_EXP) - 64;
    }

    // The truth lies between the rounded value and its neighbour on the side the ternary
    // names; the larger distance of value from those two, times 2^scale, bounds its error.
    long double error(long double value, mpfr_srcptr rounded, int ternary, long scale) {
        mpfr_set(low_, rounded, MPFR_RNDN);
        mpfr_set(high_, rounded, MPFR_RNDN);
        if (ternary == 1) mpfr_nextbelow(low_);
        if (ternary == 2) mpfr_nextabove(high_);
        distance(error_, value, low_);
        distance(other_, value, high_);
        // mpfr_max would return the other operand of a NaN: a NaN value is the largest error.
        if (mpfr_nan_p(error_) || mpfr_nan_p(other_)) return HUGE_VALL;
        mpfr_max(error_, error_, other_, MPFR_RNDU);
        mpfr_mul_2si(error_, error_, scale, MPFR_RNDU);
        // Exact, 64 bits, unless below the format's range, where it rounds up.
        return mpfr_get_ld(error_, MPFR_RNDU);
    }

    // out = |value - bound|, rounded up.
    void distance(mpfr_ptr out, long double value, mpfr_srcptr bound) {
        mpfr_set_ld(x_, value, MPFR_RNDN);
        mpfr_sub(out, x_, bound, MPFR_RNDA);
        mpfr_abs(out, out, MPFR_RNDU);
    }

    mpfr_t x_, sin_, cos_, low_, high_, error_, other_;
    int sinTernary_ = 0;
    int cosTernary_ = 0;
};

}  // namespace support
