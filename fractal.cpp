#include "fractal.h"

#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fractaloperations.h"
#include "util/trig.h"

namespace {

using fractal::attenuate;
using fractal::Color;
using fractal::Complex;
using fractal::mulDivNorm;
using fractal::multiply;

}  // namespace

bool isPhaseA(long double cosTOverSix) { return cosTOverSix >= 0.0L; }

// Fast exact colours. fractalColors gives every bit of referenceFractalColor (the straightforward
// body with sinl/cosl) for these reasons:
//
// 1. The time terms (the phase, cos 15t, d0, e0) are the same cosl calls on the same arguments,
//    made once per frame instead of once per point.
// 2. k, the start point, the end point's L, the attenuations and every argument of a sine or
//    cosine are the reference's own x87 operations on the same values; points are taken LANES
//    at a time, but each lane is one point's operations in the reference's order, and no
//    rounding depends on the order across independent points. The steps of the iteration run
//    in SSE2 doubles, each of their floats checked to be the x87 step's (see stepPair); a lane
//    that the checks cannot vouch for takes the reference's x87 step, and a lane whose step
//    returns its z bit for bit is stopped (see iterate).
// 3. The end point's sines and cosines are the only values computed differently: in double
//    precision, two lanes to an SSE2 instruction (see the kernel below), within FAST_TRIG_ERROR
//    (2^-51) of the true value of the reference's own 80-bit argument. The library's sinl/cosl
//    are taken to be within LIBRARY_ERROR (2^-58, 64 units in the last place of a result near 1,
//    where the C library lists one or two for sinl and cosl; tests/util/trig_oracle_test.cpp
//    holds it to MPFR at every exponent). A float that depends on them (red,
//    green, blue and phase A's v) is the rounding to float of a monotone function of the
//    library's value: red and blue round (c + 2)/3, carried in the 80-bit format, which lies
//    within 2^-64 of the exact (c + 2)/3; v rounds c itself. The fast side computes the same
//    expression m in double (within 2^-53 of its exact value) from its own c, so the
//    reference's unrounded value lies within a constant D of m (the bounds below). When m - D
//    and m + D round to the same float, rounding being monotone, that float is the reference's.
//    Green's outer sine takes the sum S of three such values: the reference's S (two 80-bit
//    sums, within 2^-62 of the exact sum of the library's values) lies within 3·(FAST_TRIG_ERROR
//    + LIBRARY_ERROR) + 2^-51 (the two double roundings of the fast sum) of the fast S, and since
//    |sin a - sin b| <= |a - b| the outer sines differ by that much more.
// 4. When the ends give different floats, or an argument is not finite, that point's floats are
//    computed with sinl/cosl exactly as the reference does: fractalColors counts these points.
//    An undecided rounding needs the value within about 2^-49 of a float rounding boundary,
//    some 2^-25 of the floats' spacing: in practice the points that take this path are those
//    whose end point overflowed or became NaN (their arguments are not finite). An argument of
//    2^20 or more, finite, takes util::sine/cosine (within 2^-62, and 2^-54 more for the
//    rounding to double), which the same bounds cover.

FractalFrame::FractalFrame(float time) : t(time) {
    const long double lt = t;
    phaseA = isPhaseA(cosl(lt / 6));
    cos15t = phaseA ? cosl(15 * lt) : 0.0L;
    const long double cosT = cosl(lt);
    d0y = static_cast<float>(cosT + cosT);
    e0y = static_cast<float>(1 + cosl(lt + lt));
}

namespace {

// Points computed together: four pairs of SSE2 lanes, whose independent dependency chains keep
// the floating-point units busy.
constexpr int LANES = 8;

// Eight doubles, or eight 64-bit integers, one per lane: the compiler splits every operation
// into four SSE2 instructions of two lanes each. They never cross this file's interface, so the
// warning that AVX-512 would pass them differently does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
using Doubles = double __attribute__((vector_size(8 * LANES)));
using Integers = long long __attribute__((vector_size(8 * LANES)));

// The assumed bound on sinl/cosl's error, as a double.
constexpr double LIBRARY_ERROR = static_cast<double>(util::LIBRARY_ERROR);
static_assert(LIBRARY_ERROR <= 0x1p-58, "the reaches below are computed for 2^-58");

// The double sine and cosine (see the kernel) are within FAST_TRIG_ERROR of the true value for
// arguments below FAST_TRIG_LIMIT in magnitude, and util::sine/cosine rounded to double beyond.
static_assert(FAST_TRIG_ERROR >= util::TRIG_ERROR + 0x1p-54);

// The half-widths around the fast m of each float (point 3 above); each also covers the double
// rounding of m ± D itself (2^-53 for a value up to 1 + 2^-51).
//   red, blue: D = (FAST_TRIG_ERROR + LIBRARY_ERROR)/3 + 2^-53 + 2^-64 + 2^-53 < 0.84·2^-51.
constexpr double THIRD_REACH = 0x1p-51;
//   v: D = FAST_TRIG_ERROR + LIBRARY_ERROR + 2^-53 < 1.26·2^-51.
constexpr double V_REACH = 0x1p-50;
//   green: W = 3·(FAST_TRIG_ERROR + LIBRARY_ERROR) + 2^-51 + 2^-62 < 4.03·2^-51 between the two
//   sums, the outer sines within FAST_TRIG_ERROR + W + LIBRARY_ERROR < 5.04·2^-51 of each other,
//   and D = that / 3 + 2^-53 + 2^-64 + 2^-53 < 2.19·2^-51.
constexpr double GREEN_REACH = 0x1p-49;

// Cody and Waite's constants: π/2 = P1 + P2 + P3 + τ with P1 and P2 of 32 bits and |τ| < 2^-116.
constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;
constexpr double PI2_1 = 0xC90FDAA2p-31;
constexpr double PI2_2 = 0x2168C234p-63;
constexpr double PI2_3 = static_cast<double>(0xC4C6628B80DC1CD1p-127L);
// Adding and subtracting 1.5·2^52 rounds a double below 2^51 to the nearest integer, which then
// sits in the low bits of the sum's significand.
constexpr double TO_INTEGER = 0x1.8p52;

// Taylor coefficients, 1/k! rounded to double: sine's from r^3 to r^15, cosine's from r^4 to r^16.
constexpr double SIN_COEFFICIENTS[7] = {
    -0x1.5555555555555p-3,  0x1.1111111111111p-7,  -0x1.a01a01a01a01ap-13, 0x1.71de3a556c734p-19,
    -0x1.ae64567f544e4p-26, 0x1.6124613a86d09p-33, -0x1.ae7f3e733b81fp-41,
};
constexpr double COS_COEFFICIENTS[7] = {
    0x1.5555555555555p-5,  -0x1.6c16c16c16c17p-10, 0x1.a01a01a01a01ap-16, -0x1.27e4fb7789f5cp-22,
    0x1.1eed8eff8d898p-29, -0x1.93974a8c07c9dp-37, 0x1.ae7f3e733b81fp-45,
};

inline Doubles splat(double v) { return Doubles{} + v; }

// sin(hi + lo) (quarterTurns 0) or cos(hi + lo) (quarterTurns 1) per lane, for |hi| <
// FAST_TRIG_LIMIT and hi + lo exactly the wanted argument (|lo| at most half a unit in the last
// place of hi). Error bound, u = 2^-53:
// - Reduction: n = hi·2/π rounded to an integer is below 2^20 and within 1/2 + 2^-32 of
//   hi·2/π, so |r| <= π/4 + 2^-31. n·P1 and n·P2 are exact (52 bits). hi - n·P1 is exact: for
//   n = 0 it is hi, otherwise |hi| >= 0.78 and both are multiples of 2^-53 while the difference
//   is below 1. The tail lo - n·P2 - n·P3 is below 2^-12 and rounds twice by at most 2^-65, n·τ
//   < 2^-96, and the final sum r = (hi - n·P1) + tail rounds by at most 2^-54: r is within
//   0.51u of the true reduced argument, which moves sine and cosine by as much.
// - Sine: r + r·(z·P(z)), z = r², P(z) = S3 + S5·z + ...; the series stops after r^15/15!
//   (the first omitted term is below 2^-54.3, 0.2u). r·z·P is at most 0.081 and carries about 4.7
//   roundings of u relative (z, Horner's last sum and S3's own rounding, whose later terms are
//   at most 3% of S3, and two products): 0.38u. The final sum rounds by 0.5u. Total below 1.6u.
// - Cosine: (1 - z/2) + z²·Q(z), Q = C4 + C6·z + ...; the series stops after r^16/16! (first
//   omitted term below 2^-58). z's rounding reaches the result halved (0.25u), 1 - z/2 rounds
//   by 0.5u, z²·Q is at most 0.016 with about 5.6 relative roundings (0.09u), the final sum
//   rounds by 0.5u. Total with the reduction below 1.9u.
// - The quarter turns pick the kernel and its sign with masks and a flipped sign bit, which are
//   exact. So both are within 1.9u < 2^-52 of the true value: FAST_TRIG_ERROR gives a factor 2.
inline Doubles sineOrCosine(Doubles hi, Doubles lo, long long quarterTurns) {
    const Doubles shifted = hi * TWO_OVER_PI + TO_INTEGER;
    const Doubles n = shifted - TO_INTEGER;
    const Doubles t1 = hi - n * PI2_1;
    const Doubles tail = (lo - n * PI2_2) - n * PI2_3;
    const Doubles r = t1 + tail;
    const Doubles z = r * r;
    Doubles ps = splat(SIN_COEFFICIENTS[6]);
    for (int i = 5; i >= 0; --i) ps = ps * z + SIN_COEFFICIENTS[i];
    const Doubles s = r + r * (z * ps);
    Doubles pc = splat(COS_COEFFICIENTS[6]);
    for (int i = 5; i >= 0; --i) pc = pc * z + COS_COEFFICIENTS[i];
    const Doubles c = (1.0 - z * 0.5) + (z * z) * pc;
    // sin(x) = [sin r, cos r, -sin r, -cos r][n mod 4], and cos x is sin x a quarter turn on.
    const Integers quadrant = (std::bit_cast<Integers>(shifted) + quarterTurns) & 3;
    const Integers cosineMask = -(quadrant & 1);
    const Integers sign = (quadrant >> 1) << 63;
    const Integers bits =
        ((std::bit_cast<Integers>(s) & ~cosineMask) | (std::bit_cast<Integers>(c) & cosineMask)) ^
        sign;
    return std::bit_cast<Doubles>(bits);
}

// The floats of a point's colour that depend on its end point's sines and cosines.
struct ColorTerms {
    float red, green, blue;
    float v;  // phase A's cos((r + t)·5), rounded
};

// The end point and everything else a point needs after the iteration.
struct PointState {
    float x, y;
    Complex z;
};

inline bool sameBits(Complex a, Complex b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
}

inline bool finite(long double a) { return std::fabs(a) <= LDBL_MAX; }

inline float third(long double c) { return static_cast<float>((c + 2) / 3); }

inline long double phaseAArgument(const PointState& p, long double lt) {
    const long double r = util::geometry::sqrt(Complex(p.x, p.y).squaredLength());
    return (r + lt) * 5;
}

// The reference's own expressions, with sinl/cosl.
template <bool PhaseA>
ColorTerms libraryTerms(const PointState& p, long double lt, float length) {
    const long double zx = p.z.x;
    const long double zy = p.z.y;
    ColorTerms terms;
    terms.red = third(cosl(zx + zx - lt));
    terms.green = third(sinl((sinl(lt + lt + zx) + cosl(zy)) + sinl(length + lt)));
    terms.blue = third(sinl(zy + zy - lt));
    terms.v = PhaseA ? static_cast<float>(cosl(phaseAArgument(p, lt))) : 0.0f;
    return terms;
}

// The arguments of one sine or cosine for every lane, each the reference's 80-bit value a cut
// into hi = a rounded to double and lo = a - hi: both exact, since a - hi is a multiple of a's
// last place below 2^-53 of a, so of at most 11 significant bits. A lane whose argument is not
// below FAST_TRIG_LIMIT gets 0 here and its value from util::sine/cosine in patch().
struct Arguments {
    alignas(64) double hi[LANES];
    alignas(64) double lo[LANES];
    long double large[LANES];
    unsigned largeLanes = 0;

    void set(int lane, long double a) {
        const double h = static_cast<double>(a);
        if (std::fabs(h) < FAST_TRIG_LIMIT) {
            hi[lane] = h;
            lo[lane] = static_cast<double>(a - h);
        } else {
            hi[lane] = 0.0;
            lo[lane] = 0.0;
            large[lane] = a;
            largeLanes |= 1u << lane;
        }
    }

    Doubles values(bool cosine) const {
        Doubles h, l;
        std::memcpy(&h, hi, sizeof h);
        std::memcpy(&l, lo, sizeof l);
        Doubles v = sineOrCosine(h, l, cosine ? 1 : 0);
        for (unsigned lanes = largeLanes; lanes != 0; lanes &= lanes - 1) {
            const int i = std::countr_zero(lanes);
            v[i] = static_cast<double>(cosine ? util::cosine(large[i]) : util::sine(large[i]));
        }
        return v;
    }
};

// The float that the reference rounds m to, or false when m - reach and m + reach round apart.
inline bool decided(double m, double reach, float& out) {
    const float low = static_cast<float>(m - reach);
    out = low;
    return low == static_cast<float>(m + reach);
}

// The same floats as libraryTerms from the double sine and cosine for LANES points, or false in
// ok[i] when an argument is not finite or the bounds leave one of point i's floats undecided.
template <bool PhaseA>
void fastTerms(const PointState* points, long double lt, const float* length, ColorTerms* terms,
               bool* ok) {
    Arguments redArgument, blueArgument, firstArgument, secondArgument, thirdArgument,
        phaseArgument;
    for (int i = 0; i < LANES; ++i) {
        const long double zx = points[i].z.x;
        const long double zy = points[i].z.y;
        long double a[6] = {zx + zx - lt,   zy + zy - lt,
                            lt + lt + zx,   zy,
                            length[i] + lt, PhaseA ? phaseAArgument(points[i], lt) : 0.0L};
        ok[i] = true;
        for (long double v : a) ok[i] = ok[i] && finite(v);
        if (!ok[i]) {
            // The library computes this point; keep the infinities and NaNs out of the kernels.
            for (long double& v : a) v = 0.0L;
        }
        redArgument.set(i, a[0]);
        blueArgument.set(i, a[1]);
        firstArgument.set(i, a[2]);
        secondArgument.set(i, a[3]);
        thirdArgument.set(i, a[4]);
        if (PhaseA) phaseArgument.set(i, a[5]);
    }
    const Doubles redM = (redArgument.values(true) + 2.0) / 3.0;
    const Doubles blueM = (blueArgument.values(false) + 2.0) / 3.0;
    const Doubles sum =
        (firstArgument.values(false) + secondArgument.values(true)) + thirdArgument.values(false);
    // |sum| <= 3 + 2^-49, far below FAST_TRIG_LIMIT, and exactly the fast S: lo = 0.
    const Doubles greenM = (sineOrCosine(sum, Doubles{}, 0) + 2.0) / 3.0;
    Doubles v{};
    if (PhaseA) v = phaseArgument.values(true);
    for (int i = 0; i < LANES; ++i) {
        bool known = decided(redM[i], THIRD_REACH, terms[i].red);
        known = decided(blueM[i], THIRD_REACH, terms[i].blue) && known;
        known = decided(greenM[i], GREEN_REACH, terms[i].green) && known;
        if (PhaseA) {
            known = decided(v[i], V_REACH, terms[i].v) && known;
        } else {
            terms[i].v = 0.0f;
        }
        ok[i] = ok[i] && known;
    }
}

template <bool PhaseA>
Color finish(const PointState& p, const ColorTerms& terms) {
    const long double zx = p.z.x;
    const long double zy = p.z.y;
    Color col(terms.red, terms.green, terms.blue);
    const Complex u(static_cast<float>(zx * p.x), static_cast<float>(zy * p.y));
    const float modulus = static_cast<float>(util::geometry::sqrt(u.squaredLength()));
    col = attenuate(col, 1 / (static_cast<long double>(modulus) * modulus + 1));
    if (PhaseA) {
        col = attenuate(col, 1 / (static_cast<long double>(terms.v) * terms.v + 1));
    }
    return col;
}

// One step of the iteration for one point, with the reference's x87 operations.
template <bool PhaseA>
Complex step(Complex z, float k, Complex d0, Complex e0) {
    const Complex w = multiply(z, z);
    const Complex q = multiply(w, w);
    const Complex p = multiply(q, z);
    const Complex f(static_cast<float>(p.x + -1.0L),
                    static_cast<float>(static_cast<long double>(p.y) + k));
    const Complex g = PhaseA ? q
                             : Complex(static_cast<float>(static_cast<long double>(q.x) + z.x),
                                       static_cast<float>(static_cast<long double>(q.y) + z.y));
    const Complex h = multiply(d0, g);
    const Complex n = mulDivNorm(f, h);
    const Complex m = multiply(e0, n);
    return z - m;
}

// The step in SSE2 doubles, two lanes at once (stepPair). Each float of the step but the
// quotients rounds an exact value v: a sum or difference of two products of floats (each
// product exact in both formats: 48 bits), or a sum of two floats. The x87 step rounds v to 64
// bits and then to float; the double step rounds it to 53 bits and then to float. Rounding to
// 53 or 64 bits is monotone and keeps every float and every midpoint between two floats, so
// either double rounding gives the float nearest v unless its intermediate is a midpoint that v
// is not; and if the 64-bit intermediate is a midpoint, the 53-bit one is the same midpoint (v
// lies within half a 64-bit unit of it, less than half a 53-bit unit). So the two steps give the
// same float wherever the double intermediate is not a midpoint: an exact check per rounding.
// Rounding to the subnormal floats has midpoints that this check does not see (at x = 2^-75,
// y = 0 a first step's |h|² rounds to different subnormals in the two), so a nonzero value below
// 2^-126 marks the lane. Values from 2^128 on, infinities and NaNs mark it too, as a safeguard:
// no exact value of the step leaves the double range, rounding keeps the float overflow
// threshold, a NaN before the quotient fails its ordered compare, and one made after it is the
// default NaN in both. A marked lane's step is done again in x87 from the same z.
//
// The quotients: the x87 step divides the 64-bit numerator (v to within 2^-64) by the float d
// and rounds to 64 bits; the double step multiplies v rounded to 53 bits by 1/d rounded to 53
// bits (one division for both parts) and rounds the product to 53: the two quotients are within
// 3·2^-53 + 2·2^-64 + 2^-104 < 2^-51.4 of each other, relative. Both ends of
// y·(1 ± 2^-50), rounded to double, still hold the x87 quotient, and when they round to the
// same float that float is the x87 step's. The divisor d is the float |h|² (a checked rounding)
// or 0.001f: |h|² is exactly zero in either format only when h is.
// Two lanes of doubles in SSE2 registers.
using Pair = __m128d;

// The marks of one step for a pair of lanes; see rounded and quotient. The range is followed in
// the top 16 bits of each double's magnitude (sign clear: the exponent and four bits of the
// significand), which are below 0x3810 exactly for magnitudes below 2^-126, at least 0x47F0
// exactly from 2^128 on (infinities and NaNs included), and zero only for a zero (the exact
// values here are never below 2^-300, so never subnormal doubles).
struct Marks {
    __m128i midpoint = _mm_setzero_si128();  // in the low 32-bit halves of the doubles
    __m128i largest = _mm_setzero_si128();   // the largest top 16 bits (in words 3 and 7)
    // The smallest top 16 bits t of a nonzero value, held as the signed word t + 0x7FFF (so
    // t - 0x8001 for t >= 1, while a zero gives 0x7FFF, the largest word).
    __m128i smallest = _mm_set1_epi16(0x7FFF);
    __m128 quotient = _mm_setzero_ps();  // in the two low floats

    // Bit i set when lane i of the pair is marked.
    unsigned lanes() const {
        const unsigned m = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(midpoint)));
        const unsigned q = static_cast<unsigned>(_mm_movemask_ps(quotient));
        const __m128i outside =
            _mm_or_si128(_mm_cmpgt_epi16(largest, _mm_set1_epi16(0x47EF)),
                         _mm_cmplt_epi16(smallest, _mm_set1_epi16(0x3810 - 0x8001)));
        // The top words are bytes 6-7 and 14-15.
        const unsigned r = static_cast<unsigned>(_mm_movemask_epi8(outside));
        return ((m | q | (r >> 7)) & 1) | ((((m >> 2) | (q >> 1) | (r >> 15)) & 1) << 1);
    }
};

inline Pair add(Pair a, Pair b) { return _mm_add_pd(a, b); }
inline Pair sub(Pair a, Pair b) { return _mm_sub_pd(a, b); }
inline Pair mul(Pair a, Pair b) { return _mm_mul_pd(a, b); }
inline Pair broadcast(double v) { return _mm_set1_pd(v); }

// v outside [2^-126, 2^128) and not zero marks the lane.
inline void markRange(Pair v, Marks& marks) {
    // The top 16 bits of the magnitude, the other words zero (they take no part in the marks).
    const __m128i top = _mm_and_si128(_mm_castpd_si128(v), _mm_set1_epi64x(0x7FFF000000000000));
    marks.largest = _mm_max_epi16(marks.largest, top);
    marks.smallest =
        _mm_min_epi16(marks.smallest, _mm_add_epi16(top, _mm_set1_epi64x(0x7FFF000000000000)));
}

inline Pair toFloat(Pair v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }

// v rounded to float; a midpoint between two floats (bit 28 of the significand set, the bits
// below it clear) or a value out of range marks the lane.
inline Pair rounded(Pair v, Marks& marks) {
    const __m128i low = _mm_and_si128(_mm_castpd_si128(v), _mm_set1_epi32(0x1FFFFFFF));
    marks.midpoint = _mm_or_si128(marks.midpoint, _mm_cmpeq_epi32(low, _mm_set1_epi32(0x10000000)));
    markRange(v, marks);
    return toFloat(v);
}

// A sum of two floats that double precision cannot hold exactly has a gap of 30 or more binades
// between them, so it lies within 2^-29 of the larger one's value, far from every midpoint:
// neither format then rounds it to a midpoint, and an exact sum is the same value in both.
// Such a sum, like any value that double precision holds exactly, needs the range check only.
inline Pair roundedSum(Pair v, Marks& marks) {
    markRange(v, marks);
    return toFloat(v);
}

inline Pair quotient(Pair numerator, Pair reciprocal, Marks& marks) {
    const Pair y = mul(numerator, reciprocal);
    const __m128 low = _mm_cvtpd_ps(mul(y, broadcast(1 - 0x1p-50)));
    const __m128 high = _mm_cvtpd_ps(mul(y, broadcast(1 + 0x1p-50)));
    marks.quotient = _mm_or_ps(marks.quotient, _mm_cmpneq_ps(low, high));
    return _mm_cvtps_pd(low);
}

// The double step for lanes 2p and 2p + 1: z' into next, the marked lanes into the result and
// the lanes whose z' is z into fixed.
template <bool PhaseA>
unsigned stepPair(const double* zxs, const double* zys, const double* ks, double d0y, double e0y,
                  double* nextX, double* nextY, unsigned& fixed) {
    Marks marks;
    const Pair zx = _mm_load_pd(zxs);
    const Pair zy = _mm_load_pd(zys);
    const Pair wx = rounded(sub(mul(zx, zx), mul(zy, zy)), marks);
    // 2·a·b of two floats is exact in both formats: no midpoint to fear.
    const Pair wy = roundedSum(add(mul(zx, zy), mul(zy, zx)), marks);
    const Pair qx = rounded(sub(mul(wx, wx), mul(wy, wy)), marks);
    const Pair qy = roundedSum(add(mul(wx, wy), mul(wy, wx)), marks);
    const Pair px = rounded(sub(mul(qx, zx), mul(qy, zy)), marks);
    const Pair py = rounded(add(mul(qx, zy), mul(qy, zx)), marks);
    const Pair fx = roundedSum(add(px, broadcast(-1.0)), marks);
    const Pair fy = roundedSum(add(py, _mm_load_pd(ks)), marks);
    const Pair gx = PhaseA ? qx : roundedSum(add(qx, zx), marks);
    const Pair gy = PhaseA ? qy : roundedSum(add(qy, zy), marks);
    const Pair d0 = broadcast(d0y);
    const Pair hx = rounded(sub(mul(broadcast(5.0), gx), mul(d0, gy)), marks);
    const Pair hy = rounded(add(mul(broadcast(5.0), gy), mul(d0, gx)), marks);
    // |h|² is exactly zero only when h is, in either format: 0.001f then.
    const Pair norm = add(mul(hx, hx), mul(hy, hy));
    const Pair zero = _mm_cmpeq_pd(norm, _mm_setzero_pd());
    const Pair d = _mm_or_pd(_mm_and_pd(zero, broadcast(static_cast<double>(0.001f))),
                             _mm_andnot_pd(zero, rounded(norm, marks)));
    const Pair reciprocal = _mm_div_pd(broadcast(1.0), d);
    const Pair nx = quotient(sub(mul(fx, hx), mul(fy, hy)), reciprocal, marks);
    const Pair ny = quotient(add(mul(fx, hy), mul(fy, hx)), reciprocal, marks);
    const Pair e0 = broadcast(e0y);
    const Pair mx = rounded(sub(mul(broadcast(2.0), nx), mul(e0, ny)), marks);
    const Pair my = rounded(add(mul(broadcast(2.0), ny), mul(e0, nx)), marks);
    const Pair nextZx = roundedSum(sub(zx, mx), marks);
    const Pair nextZy = roundedSum(sub(zy, my), marks);
    _mm_store_pd(nextX, nextZx);
    _mm_store_pd(nextY, nextZy);
    // The doubles hold floats, so equal bits here are equal bits of the floats.
    const __m128i same =
        _mm_and_si128(_mm_cmpeq_epi32(_mm_castpd_si128(nextZx), _mm_castpd_si128(zx)),
                      _mm_cmpeq_epi32(_mm_castpd_si128(nextZy), _mm_castpd_si128(zy)));
    const unsigned s = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(same)));
    fixed = ((s & 3) == 3 ? 1u : 0u) | ((s & 12) == 12 ? 2u : 0u);
    return marks.lanes();
}

// The ten steps for LANES points, in pairs of lanes.
template <bool PhaseA>
void iterate(const FractalFrame& frame, PointState* points) {
    alignas(16) double k[LANES];
    alignas(16) double zx[LANES];
    alignas(16) double zy[LANES];
    for (int i = 0; i < LANES; ++i) {
        const long double lx = points[i].x;
        const long double ly = points[i].y;
        const float ki =
            PhaseA ? static_cast<float>(
                         1 + 0.2L / (((frame.cos15t + lx * points[i].x) + ly * points[i].y) + 1))
                   : 1.0f;
        k[i] = ki;
        zx[i] = static_cast<float>(lx * ki);
        zy[i] = static_cast<float>(ly * ki);
    }
    const Complex d0(5.0f, frame.d0y);
    const Complex e0(2.0f, frame.e0y);
    // A step is a function of z alone (k, d0 and e0 are fixed for the point), and the same
    // operations on the same operands give the same bits. So a lane whose step returns z bit for
    // bit stays there for the remaining steps: its end point is stored at once and the lane goes
    // on with z = 0, which the step maps to +0 through zeros and the divisor 0.001f only. That
    // keeps the lanes that sit at an overflow fixed point, or at NaN, off the x87 step.
    constexpr unsigned ALL = (1u << LANES) - 1;
    unsigned stopped = 0;
    for (int s = 0; s < 10; ++s) {
        alignas(16) double nextX[LANES];
        alignas(16) double nextY[LANES];
        unsigned marked = 0;
        unsigned fixed = 0;
        for (int p = 0; p < LANES; p += 2) {
            unsigned pairFixed;
            marked |=
                stepPair<PhaseA>(zx + p, zy + p, k + p, d0.y, e0.y, nextX + p, nextY + p, pairFixed)
                << p;
            fixed |= pairFixed << p;
        }
        for (unsigned lanes = marked; lanes != 0; lanes &= lanes - 1) {
            const int i = std::countr_zero(lanes);
            const Complex next =
                step<PhaseA>(Complex(static_cast<float>(zx[i]), static_cast<float>(zy[i])),
                             static_cast<float>(k[i]), d0, e0);
            nextX[i] = next.x;
            nextY[i] = next.y;
            fixed &= ~(1u << i);
            if (sameBits(next, Complex(static_cast<float>(zx[i]), static_cast<float>(zy[i])))) {
                fixed |= 1u << i;
            }
        }
        for (unsigned lanes = fixed & ~stopped; lanes != 0; lanes &= lanes - 1) {
            const int i = std::countr_zero(lanes);
            points[i].z = Complex(static_cast<float>(nextX[i]), static_cast<float>(nextY[i]));
            nextX[i] = 0.0;
            nextY[i] = 0.0;
        }
        stopped |= fixed;
        if (stopped == ALL) return;
        std::memcpy(zx, nextX, sizeof zx);
        std::memcpy(zy, nextY, sizeof zy);
    }
    for (int i = 0; i < LANES; ++i) {
        if (!(stopped & (1u << i))) {
            points[i].z = Complex(static_cast<float>(zx[i]), static_cast<float>(zy[i]));
        }
    }
}

// Colours of points[0, count), count <= LANES; the lanes beyond count repeat the first point.
template <bool PhaseA>
std::size_t colorsOfGroup(const FractalFrame& frame, const Complex* points, std::size_t count,
                          Color* colors) {
    const long double lt = frame.t;
    PointState state[LANES];
    for (std::size_t i = 0; i < LANES; ++i) {
        const Complex& point = points[i < count ? i : 0];
        state[i] = PointState{point.x, point.y, Complex()};
    }
    iterate<PhaseA>(frame, state);
    float length[LANES];
    for (int i = 0; i < LANES; ++i) {
        length[i] = static_cast<float>(util::geometry::sqrt(state[i].z.squaredLength()));
    }
    ColorTerms terms[LANES];
    bool ok[LANES];
    fastTerms<PhaseA>(state, lt, length, terms, ok);
    std::size_t fallbacks = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!ok[i]) {
            terms[i] = libraryTerms<PhaseA>(state[i], lt, length[i]);
            ++fallbacks;
        }
        colors[i] = finish<PhaseA>(state[i], terms[i]);
    }
    return fallbacks;
}

template <bool PhaseA>
std::size_t colorsOf(const FractalFrame& frame, std::span<const Complex> points,
                     std::span<Color> colors) {
    std::size_t fallbacks = 0;
    for (std::size_t i = 0; i < points.size(); i += LANES) {
        const std::size_t count = std::min<std::size_t>(LANES, points.size() - i);
        fallbacks += colorsOfGroup<PhaseA>(frame, &points[i], count, &colors[i]);
    }
    return fallbacks;
}

}  // namespace

double fastSine(long double x) {
    Arguments a;
    for (int i = 0; i < LANES; ++i) a.set(i, x);
    return a.values(false)[0];
}

double fastCosine(long double x) {
    Arguments a;
    for (int i = 0; i < LANES; ++i) a.set(i, x);
    return a.values(true)[0];
}

std::size_t fractalColors(const FractalFrame& frame, std::span<const Complex> points,
                          std::span<Color> colors) {
    // The SSE2 arithmetic is proved for round-to-nearest with subnormals kept, which is the
    // process's default; a caller (a driver, say) that left flush-to-zero, denormals-are-zero or
    // another rounding in the SSE control register gets it back unchanged afterwards.
    constexpr unsigned DEFAULT_MODE = 0x1F80;  // every exception masked, nearest, no flushing
    constexpr unsigned FLAGS = 0x3F;
    const unsigned callerMode = _mm_getcsr();
    if ((callerMode & ~FLAGS) != DEFAULT_MODE) _mm_setcsr(DEFAULT_MODE | (callerMode & FLAGS));
    const std::size_t fallbacks = frame.phaseA ? colorsOf<true>(frame, points, colors)
                                               : colorsOf<false>(frame, points, colors);
    if ((callerMode & ~FLAGS) != DEFAULT_MODE) _mm_setcsr(callerMode);
    return fallbacks;
}

Color fractalColor(const FractalFrame& frame, float x, float y) {
    const Complex point(x, y);
    Color col;
    // Whether the one point fell back to sinl/cosl does not change its colour.
    static_cast<void>(
        fractalColors(frame, std::span<const Complex>(&point, 1), std::span<Color>(&col, 1)));
    return col;
}
