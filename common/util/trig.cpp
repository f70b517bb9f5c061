// Sine and cosine with an exact argument reduction and a short Taylor kernel.
//
// Reduction of moderate arguments, 2^-60 <= |x| < 2^31 (Cody and Waite). n = x·2/π, rounded to
// an integer by adding and subtracting 1.5·2^63, is below 2^31 and at most one off the nearest
// multiple (only when x·2/π is within 2^-32 of a half-integer), so |r| <= π/4 + 2^-31.
// π/2 = P1 + P2 + P3 + τ with P1 and P2 of 32 bits, P3 of 64 bits and 0 <= τ < 2^-127 (all from
// the generated table). n·P1 and n·P2 are exact products; x - n·P1 is exact (Sterbenz's lemma
// for n >= 2 and for x >= 1; for n = 1 and x < 1 both x and the difference are multiples of
// 2^-64 below 1); and a two-sum gives the subtraction of n·P2 as a rounded value and its exact
// error. What remains inexact is the rounding of n·P3 and of
// the tail sum (each below 2^-96, both values being below 2^-32) and n·τ < 2^-96: the reduced
// argument is off by less than 2^-94.4. It is used only when |high| >= 2^-25, a relative error
// below 2^-69; nearer to a multiple of π/2 the integer reduction takes over.
//
// Reduction of any finite x with |x| >= 2^-60 in integers (the moderate reduction's fallback,
// and the only one from 2^31 on). x is M·2^E with a 64-bit integer M. Of x·2/π only the value
// modulo 4 matters (sine and cosine have period 4 quarter turns), and the bits of 2/π whose
// weight times 2^E is 4 or more contribute multiples of 4. The 256 bits of 2/π that follow them,
// T, give x·2/π mod 4 = M·T / 2^254 + τ' with 0 <= τ' < 2^-190, computed exactly in integers.
// The top two bits of the 254-bit fraction are the quadrant, the rest the fraction f, moved to
// [-1/2, 1/2]. With |f| >= 2^-90 (checked; otherwise the library is asked) τ' changes f by less
// than 2^-100 of itself. The leading 128 bits of |f| times π/2 held in 128 bits give the reduced
// argument r as two long doubles, high and low, each an integer times a power of two and so
// exact. Four truncations of at most 2^-127 each (|f| to 128 bits, π/2, the product, the last
// bit of low) and τ' leave r with a relative error below 2^-99.9, an absolute one below 2^-100.
// Below 2^-60, sin x is x and cos x is 1 to within 2^-120.
//
// Kernels, |high| <= π/4 + 2^-31, |low| < 2^-63·|high|, u = 2^-64 (the relative error of one
// rounding; the bounds below hold with room to spare for the 2^-31 beyond π/4):
//   sin(high + low) = high + high·z·S(z) + low·(1 - z/2) + e1, z = high², S(z) = -1/6 + z/120 ...
//   with |e1| <= |low|·z²/24 + low² < 0.02u. The polynomial S stops at z^8/19!, so the series
//   error is below (π/4)^21/21! < 0.006u; its coefficients from z^3/9! on are doubles, which
//   reach the result scaled by at most 3.2e-7 and so add below 2^-74. high·z·S(z) is at most
//   0.081 and carries about 5.5 roundings (z; the polynomial, evaluated by Horner's rule in z²
//   over pairs S3 + S5·z, S7 + S9·z, ..., whose later terms are at most 3% of the first, so
//   that only the last sum and S3's own rounding count fully; two products): below 0.45u. The
//   sum with the low term rounds by less than 0.09u, and the final addition by half a unit in
//   the last place of a result below 1: 0.5u. Total below 1.07u.
//
//   cos(high + low) = w + ((1 - w) - hz) + z²·C(z) - high·low + e2, hz = z/2, w = 1 - hz rounded,
//   C(z) = 1/24 - z/720 ...; (1 - w) - hz is exactly the rounding error of w. z's own rounding
//   reaches the result halved (0.25u), z²·C(z) <= 0.016 carries about 6 roundings (0.1u),
//   replacing low·sin(high) by low·high costs |low|·high³/6 < 0.13u, the series stops at
//   z^10/20! (below 2^-77), the double coefficients from z^2/8! on add below 2^-71, and the final
//   addition rounds by at most 0.5u. Total below 1.02u.
//
// Both kernels are evaluated and the wanted one picked by multiplying with 0 or ±1, which is
// exact. So both functions are within 1.2u of the true value for every finite argument, and
// TRIG_ERROR (2^-62) is more than three times that bound.
#include "util/trig.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "util/trig_table.h"

namespace util {

namespace {

using u128 = unsigned __int128;

// x = quadrant·π/2 + (high + low) modulo 2π, |high + low| <= π/4 (plus about 2^-100), |low| below
// one unit in the last place of high.
struct ReducedAngle {
    long double high;
    long double low;
    unsigned quadrant;
};

// Below 2^-60 the integer reduction would index before the table; sin x is x and cos x is 1.
constexpr long double REDUCIBLE = 0x1p-60L;
// Below 2^31 the multiple of π/2 is below 2^31, and the shorter reduction in the 80-bit format
// applies; its reduced argument must not fall below 2^-25 (see reduceModerate).
constexpr long double MODERATE = 0x1p31L;
constexpr long double MODERATE_LEAST = 0x1p-25L;
// Adding and then subtracting 1.5·2^63 rounds a value below 2^62 to the nearest integer.
constexpr long double TO_INTEGER = 0x1.8p63L;
constexpr float SIGNS[2] = {1.0f, -1.0f};
constexpr float SINE_FACTOR[4] = {1.0f, 0.0f, -1.0f, 0.0f};
constexpr float COSINE_FACTOR[4] = {0.0f, 1.0f, 0.0f, -1.0f};

// 2^k as a long double, exact for |k| <= 1022.
long double powerOfTwo(int k) {
    return static_cast<long double>(std::bit_cast<double>(static_cast<uint64_t>(1023 + k) << 52));
}

// Bits [j, j + 64) of the table, j >= 0.
uint64_t tableWord(int j) {
    const uint64_t* w = trig_table::TWO_OVER_PI + (j >> 6);
    const int shift = j & 63;
    // The double shift keeps a zero shift defined.
    return (w[0] << shift) | ((w[1] >> 1) >> (63 - shift));
}

// [sin r, cos r, -sin r, -cos r][quadrant] for r = high + low. Both kernels are evaluated and the
// wanted one selected without a branch: the quadrant of a reduced argument is as good as random,
// and a mispredicted jump costs more than the second polynomial.
[[gnu::always_inline]] inline long double kernel(long double high, long double low,
                                                 unsigned quadrant) {
    const long double z = high * high;
    const long double hz = z * 0.5L;
    const long double z2 = z * z;
    const double* sd = trig_table::SIN_DOUBLE;
    const double* cd = trig_table::COS_DOUBLE;
    const long double* se = trig_table::SIN_EXTENDED;
    const long double* ce = trig_table::COS_EXTENDED;
    // Horner's rule in z² over pairs c + c'·z: the pairs are off the dependency chain, which is
    // half as long as Horner's in z.
    long double ps = sd[5];
    long double pc = cd[6];
    ps = ps * z2 + (sd[3] + sd[4] * z);
    pc = pc * z2 + (cd[4] + cd[5] * z);
    ps = ps * z2 + (sd[1] + sd[2] * z);
    pc = pc * z2 + (cd[2] + cd[3] * z);
    ps = ps * z2 + (se[2] + sd[0] * z);
    pc = pc * z2 + (cd[0] + cd[1] * z);
    ps = ps * z2 + (se[0] + se[1] * z);
    pc = pc * z2 + (ce[0] + ce[1] * z);
    const long double s = high + (high * (z * ps) + (low - low * hz));
    const long double w = 1 - hz;
    const long double c = w + (((1 - w) - hz) + (z * (z * pc) - high * low));
    // Multiplying by 1, -1 or 0 is exact, and neither kernel value is ever zero (r is nonzero).
    return s * SINE_FACTOR[quadrant & 3] + c * COSINE_FACTOR[quadrant & 3];
}

// Cody and Waite's reduction of REDUCIBLE <= |x| < MODERATE (see the top of the file); false when
// the reduced argument is below MODERATE_LEAST, which the integer reduction then handles.
[[gnu::always_inline]] inline bool reduceModerate(long double ax, ReducedAngle& out) {
    const long double shifted = ax * trig_table::TWO_OVER_PI_ROUNDED + TO_INTEGER;
    const long double n = shifted - TO_INTEGER;
    const long double t1 = ax - n * trig_table::PI2_1;  // both steps exact
    const long double b = n * trig_table::PI2_2;        // exact
    const long double s = t1 - b;
    const long double bb = s - t1;
    const long double e = (t1 - (s - bb)) + (-b - bb);  // exactly t1 - b - s
    const long double tail = e - n * trig_table::PI2_3;
    const long double high = s + tail;
    if (!(std::fabs(high) >= MODERATE_LEAST)) return false;
    // |s| >= |tail| here, so this is the exact remainder of high.
    const long double low = tail - (high - s);
    // The significand of shifted is 1.5·2^63 + n: its low bits are n's.
    uint64_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    out = ReducedAngle{high, low, static_cast<unsigned>(bits & 3)};
    return true;
}

// The reduced argument as integers: |r| = (high + low·2^-63)·2^scale, with the sign of r in
// negative and the quarter turns in quadrant.
struct IntegerAngle {
    uint64_t high;
    int64_t low;
    int scale;
    unsigned negative;
    unsigned quadrant;
};

// Reduction of a finite |x| >= REDUCIBLE (see the top of the file).
[[gnu::always_inline]] inline bool reduceBits(long double ax, IntegerAngle& out) {
    uint64_t m;
    std::memcpy(&m, &ax, sizeof m);
    // The exponent from the argument rounded to double: reading the two bytes that follow the
    // significand right after the 80-bit store stalls until the store completes, while the
    // double's store forwards at once. Rounding to double moves the exponent up by one exactly
    // when it rounds m up to the next power of two. The double is then a power of two, but so
    // it is when m only rounds down to 2^63 (m = 2^63 + j, j <= 2^10, the tie going to the even
    // 2^63): the two cases differ in m's second bit, set only when m is near 2^64. Beyond the
    // double range the long double's own exponent is read.
    const uint64_t d = std::bit_cast<uint64_t>(static_cast<double>(ax));
    int e;  // ax = m·2^e
    if ((d >> 52) != 0x7FF) {
        const int carried = (d & 0xFFFFFFFFFFFFFu) == 0 && ((m >> 62) & 1) != 0;
        e = static_cast<int>(d >> 52) - 1023 - carried - 63;
    } else {
        uint16_t signAndExponent;
        std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&ax) + 8,
                    sizeof signAndExponent);
        e = (signAndExponent & 0x7FFF) - 16383 - 63;
    }
    // The window starts at the bit of 2/π of weight 2^-(e-1), the first one whose product with
    // 2^e is below 4; the table's leading zeros stand for the integer bits before the point.
    const int start = e - 2 + trig_table::LEADING_ZERO_BITS;
    const uint64_t t3 = tableWord(start);
    const uint64_t t2 = tableWord(start + 64);
    const uint64_t t1 = tableWord(start + 128);
    const uint64_t t0 = tableWord(start + 192);

    // P = m·T modulo 2^256, as p3:p2:p1:p0.
    const u128 a0 = static_cast<u128>(m) * t0;
    const u128 a1 = static_cast<u128>(m) * t1;
    const u128 a2 = static_cast<u128>(m) * t2;
    const u128 a3 = static_cast<u128>(m) * t3;
    const uint64_t p0 = static_cast<uint64_t>(a0);
    const u128 s1 = (a0 >> 64) + static_cast<uint64_t>(a1);
    const uint64_t p1 = static_cast<uint64_t>(s1);
    const u128 s2 = (s1 >> 64) + (a1 >> 64) + static_cast<uint64_t>(a2);
    const uint64_t p2 = static_cast<uint64_t>(s2);
    const uint64_t p3 = static_cast<uint64_t>(s2 >> 64) + static_cast<uint64_t>(a2 >> 64) +
                        static_cast<uint64_t>(a3);

    unsigned quadrant = static_cast<unsigned>(p3 >> 62);
    // The fraction, left-aligned: f = g / 2^256.
    uint64_t g3 = (p3 << 2) | (p2 >> 62);
    uint64_t g2 = (p2 << 2) | (p1 >> 62);
    uint64_t g1 = (p1 << 2) | (p0 >> 62);
    uint64_t g0 = p0 << 2;
    // f >= 1/2: the nearer quarter turn is the next one, and the reduced argument is f - 1, whose
    // magnitude is the 256-bit two's complement of g. Done with masks: the case is a coin toss.
    const uint64_t negative = g3 >> 63;
    const uint64_t mask = 0 - negative;
    quadrant += static_cast<unsigned>(negative);
    const u128 n0 = static_cast<u128>(g0 ^ mask) + negative;
    const u128 n1 = static_cast<u128>(g1 ^ mask) + static_cast<uint64_t>(n0 >> 64);
    const u128 n2 = static_cast<u128>(g2 ^ mask) + static_cast<uint64_t>(n1 >> 64);
    g0 = static_cast<uint64_t>(n0);
    g1 = static_cast<uint64_t>(n1);
    g2 = static_cast<uint64_t>(n2);
    g3 = (g3 ^ mask) + static_cast<uint64_t>(n2 >> 64);

    // The leading 128 bits of |f| = (h:l)·2^-k.
    uint64_t h, l;
    int k;
    if (g3 != 0) {
        const int n = std::countl_zero(g3);
        h = (g3 << n) | ((g2 >> 1) >> (63 - n));
        l = (g2 << n) | ((g1 >> 1) >> (63 - n));
        k = 128 + n;
    } else if ((g2 >> 38) != 0) {
        const int n = std::countl_zero(g2);
        h = (g2 << n) | ((g1 >> 1) >> (63 - n));
        l = (g1 << n) | ((g0 >> 1) >> (63 - n));
        k = 192 + n;
    } else {
        return false;  // |f| < 2^-90
    }

    // (h:l)·(π/2·2^127), 256 bits exactly, of which the leading 128 are kept.
    const u128 hh = static_cast<u128>(h) * trig_table::HALF_PI_HIGH;
    const u128 hl = static_cast<u128>(h) * trig_table::HALF_PI_LOW;
    const u128 lh = static_cast<u128>(l) * trig_table::HALF_PI_HIGH;
    const u128 ll = static_cast<u128>(l) * trig_table::HALF_PI_LOW;
    const u128 mid = (ll >> 64) + static_cast<uint64_t>(hl) + static_cast<uint64_t>(lh);
    const uint64_t q1 = static_cast<uint64_t>(mid);
    const u128 top = hh + (hl >> 64) + (lh >> 64) + (mid >> 64);
    // The product lies in [2^254, 2^256): normalise by one bit when its top bit is clear (again
    // a coin toss, so by shifting, not branching).
    const int shift = static_cast<int>((top >> 127) ^ 1);
    const u128 r = (top << shift) | ((q1 >> 63) & static_cast<uint64_t>(shift));
    // The high word has its top bit set; the low one loses its last bit, 2^-127 of r, to a signed
    // conversion that needs no adjustment for a set top bit.
    out.high = static_cast<uint64_t>(r >> 64);
    out.low = static_cast<int64_t>(static_cast<uint64_t>(r) >> 1);
    out.scale = 1 - k - shift + 64;
    out.negative = static_cast<unsigned>(negative);
    out.quadrant = quadrant;
    return true;
}

// The integer form as two long doubles, both exact.
[[gnu::always_inline]] inline ReducedAngle toAngle(const IntegerAngle& a) {
    const long double sign = SIGNS[a.negative];
    return ReducedAngle{static_cast<long double>(a.high) * powerOfTwo(a.scale) * sign,
                        static_cast<long double>(a.low) * powerOfTwo(a.scale - 63) * sign,
                        a.quadrant};
}

// The quarter turns that sine (0) or cosine (1) adds: cos x = sin(x + π/2), and sin(-x) is
// sin x two quarter turns further on; cos(-x) = cos x.
[[gnu::always_inline]] inline unsigned offset(bool cosine, long double x) {
    return cosine ? 1u : (x < 0 ? 2u : 0u);
}

}  // namespace

// Reduction of a finite |x| >= REDUCIBLE by whichever way applies; false for the arguments
// that the library computes.
[[gnu::always_inline]] inline bool reduce(long double ax, ReducedAngle& out) {
    if (ax < MODERATE && reduceModerate(ax, out)) return true;
    IntegerAngle a;
    if (!(ax <= LDBL_MAX) || !reduceBits(ax, a)) return false;
    out = toAngle(a);
    return true;
}

long double sine(long double x) {
    const long double ax = std::fabs(x);
    if (ax < REDUCIBLE) return x;
    ReducedAngle r;
    if (!reduce(ax, r)) return ::sinl(x);
    return kernel(r.high, r.low, r.quadrant + offset(false, x));
}

long double cosine(long double x) {
    const long double ax = std::fabs(x);
    if (ax < REDUCIBLE) return 1.0L;
    ReducedAngle r;
    if (!reduce(ax, r)) return ::cosl(x);
    return kernel(r.high, r.low, r.quadrant + offset(true, x));
}

void sinesAndCosines(std::span<const long double> x, std::span<const Trig> functions,
                     std::span<long double> out) {
    // Reduce a block of arguments first, then run their kernels: each stage is a long chain of
    // its own, and the blocks let the chains of different arguments overlap.
    constexpr std::size_t BLOCK = 8;
    for (std::size_t first = 0; first < x.size(); first += BLOCK) {
        const std::size_t count = std::min(BLOCK, x.size() - first);
        ReducedAngle angles[BLOCK];
        bool reduced[BLOCK];
        for (std::size_t i = 0; i < count; ++i) {
            const long double ax = std::fabs(x[first + i]);
            reduced[i] = ax >= REDUCIBLE && reduce(ax, angles[i]);
        }
        for (std::size_t i = 0; i < count; ++i) {
            const long double v = x[first + i];
            const bool cosine = functions[first + i] == Trig::COSINE;
            if (reduced[i]) {
                const ReducedAngle& r = angles[i];
                out[first + i] = kernel(r.high, r.low, r.quadrant + offset(cosine, v));
            } else {
                out[first + i] = cosine ? util::cosine(v) : util::sine(v);
            }
        }
    }
}

}  // namespace util
