#include "fractal.h"

#include <cfloat>
#include <cmath>

#include "util/trig.h"

using util::geometry::vec2;
using util::geometry::vec3;

namespace {

using Complex = vec2<float>;
using Color = vec3<float>;

// Complex product; the products of two floats are exact in the extended format, so only the sum
// or difference rounds before the store into float.
inline Complex multiply(Complex p, Complex q) {
    return Complex(static_cast<float>(static_cast<long double>(p.x) * q.x -
                                      static_cast<long double>(p.y) * q.y),
                   static_cast<float>(static_cast<long double>(p.x) * q.y +
                                      static_cast<long double>(p.y) * q.x));
}

// The complex product a·b divided by |b|², with 0.001f for a zero or NaN |b|² (the test looks at
// the unrounded sum).
inline Complex mulDivNorm(Complex a, Complex b) {
    long double s = static_cast<long double>(b.x) * b.x + static_cast<long double>(b.y) * b.y;
    float d = (s == 0.0L || std::isnan(s)) ? 0.001f : static_cast<float>(s);
    long double re = static_cast<long double>(a.x) * b.x - static_cast<long double>(a.y) * b.y;
    long double im = static_cast<long double>(a.x) * b.y + static_cast<long double>(a.y) * b.x;
    return Complex(static_cast<float>(re / d), static_cast<float>(im / d));
}

// Red gets the unrounded factor, green and blue the factor rounded to float.
inline Color attenuate(Color col, long double s) {
    float rounded = static_cast<float>(s);
    return Color(static_cast<float>(col.x * s),
                 static_cast<float>(static_cast<long double>(col.y) * rounded),
                 static_cast<float>(static_cast<long double>(col.z) * rounded));
}

}  // namespace

bool isPhaseA(long double cosTOverSix) { return cosTOverSix >= 0.0L; }

// Fast exact colours. fractalColors gives every bit of referenceFractalColor (the straightforward
// body with sinl/cosl) for these reasons:
//
// 1. The time terms (the phase, cos 15t, d0, e0) are the same cosl calls on the same arguments,
//    made once per frame instead of once per point.
// 2. The iteration, the end point, L, the attenuations and every argument of a sine or cosine are
//    the reference's own operations on the same values. Points are iterated LANES at a time, but
//    each lane is one point's operations in the reference's order: only the instruction order
//    across independent points changes, which no rounding depends on.
// 3. The end point's sines and cosines are the only values computed differently. A float that
//    depends on them (red, green, blue and phase A's v) is a chain of monotone operations of the
//    80-bit format: adding 2 (or the other terms of green's sum), dividing by 3, rounding to
//    float, each non-decreasing in its operand. util::sine/cosine are within TRIG_ERROR (2^-62)
//    of the true value; the library's sinl/cosl are taken to be within LIBRARY_ERROR (2^-58, 64
//    units in the last place of a result near 1, where the C library lists one or two for sinl
//    and cosl; tests/util/trig_oracle_test.cpp holds both bounds to MPFR at every exponent).
//    So the library's value lies in [c - U, c + U] around the
//    fast value c, U covering both bounds and the rounding of c ± U itself. Pushing both ends
//    through the same operations brackets the reference's float; when both ends give the same
//    float, that float is the reference's.
//    Green's outer sine takes the sum S of three such values: the reference's S lies in
//    [S_lo, S_hi], the sums of the lower and of the upper ends, and since |sin a - sin b| <=
//    |a - b| its sine lies within (S_hi - S_lo) + U of sine(S_lo) (plus U for the rounding of
//    the width and the bounds).
// 4. When the ends give different floats, or an argument is not finite, that point's floats are
//    computed with sinl/cosl exactly as the reference does: fractalColors counts these points.
//    With U = 2^-57 an undecided rounding needs the value within about 2^-56 of a float rounding
//    boundary, some 2^-30 of the floats' spacing or less: in practice the points that take this
//    path are those whose end point overflowed (their arguments are not finite).

FractalFrame::FractalFrame(float time) : t(time) {
    const long double lt = t;
    phaseA = isPhaseA(cosl(lt / 6));
    cos15t = phaseA ? cosl(15 * lt) : 0.0L;
    const long double cosT = cosl(lt);
    d0y = static_cast<float>(cosT + cosT);
    e0y = static_cast<float>(1 + cosl(lt + lt));
}

namespace {

// Points iterated together. Each step of one point is a chain of about twenty dependent x87
// operations and float roundings; eight independent chains keep the floating-point units busy.
constexpr int LANES = 8;

// The assumed bound on sinl/cosl's error, and the half-width of the interval around a fast value
// that holds the library's: TRIG_ERROR + LIBRARY_ERROR plus half a unit in the last place of a
// value below 2, for the rounding of c ± U.
using util::LIBRARY_ERROR;
constexpr long double U = 0x1p-57L;
static_assert(U >= util::TRIG_ERROR + LIBRARY_ERROR + 0x1p-64L);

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

// The same floats from util::sine/cosine for Lanes points, or false in ok[i] when an argument is
// not finite or the bounds leave one of point i's floats undecided. The sines and cosines of all
// lanes are evaluated together, which lets their long dependency chains overlap.
template <bool PhaseA, int Lanes>
void fastTerms(const PointState* points, long double lt, const float* length, ColorTerms* terms,
               bool* ok) {
    // Per lane: red's cosine, blue's sine, and green's three inner terms.
    constexpr int INNER = 5;
    long double arguments[INNER * Lanes];
    long double values[INNER * Lanes];
    util::Trig functions[INNER * Lanes];
    for (int i = 0; i < Lanes; ++i) {
        const long double zx = points[i].z.x;
        const long double zy = points[i].z.y;
        long double* a = arguments + INNER * i;
        a[0] = zx + zx - lt;
        a[1] = zy + zy - lt;
        a[2] = lt + lt + zx;
        a[3] = zy;
        a[4] = length[i] + lt;
        ok[i] = finite(a[0]) && finite(a[1]) && finite(a[2]) && finite(a[3]) && finite(a[4]);
        if (!ok[i]) {
            // The library computes this point; keep the library out of the block.
            for (int j = 0; j < INNER; ++j) a[j] = 0.0L;
        }
        util::Trig* f = functions + INNER * i;
        f[0] = util::Trig::COSINE;
        f[1] = util::Trig::SINE;
        f[2] = util::Trig::SINE;
        f[3] = util::Trig::COSINE;
        f[4] = util::Trig::SINE;
    }
    util::sinesAndCosines(arguments, functions, values);

    // Per lane: green's outer sine at the lower end of its argument, and phase A's cosine.
    constexpr int OUTER = PhaseA ? 2 : 1;
    long double outerArguments[OUTER * Lanes];
    long double outerValues[OUTER * Lanes];
    util::Trig outerFunctions[OUTER * Lanes];
    long double reach[Lanes];
    for (int i = 0; i < Lanes; ++i) {
        const long double* v = values + INNER * i;
        terms[i].red = third(v[0] - U);
        terms[i].blue = third(v[1] - U);
        ok[i] = ok[i] && terms[i].red == third(v[0] + U) && terms[i].blue == third(v[1] + U);
        const long double low = ((v[2] - U) + (v[3] - U)) + (v[4] - U);
        const long double high = ((v[2] + U) + (v[3] + U)) + (v[4] + U);
        reach[i] = (high - low) + 2 * U;
        outerArguments[OUTER * i] = low;
        outerFunctions[OUTER * i] = util::Trig::SINE;
        if (PhaseA) {
            outerArguments[OUTER * i + 1] = phaseAArgument(points[i], lt);
            outerFunctions[OUTER * i + 1] = util::Trig::COSINE;
        }
    }
    util::sinesAndCosines(outerArguments, outerFunctions, outerValues);

    for (int i = 0; i < Lanes; ++i) {
        const long double outer = outerValues[OUTER * i];
        terms[i].green = third(outer - reach[i]);
        ok[i] = ok[i] && terms[i].green == third(outer + reach[i]);
        if (PhaseA) {
            const long double v = outerValues[OUTER * i + 1];
            terms[i].v = static_cast<float>(v - U);
            ok[i] = ok[i] && terms[i].v == static_cast<float>(v + U);
        } else {
            terms[i].v = 0.0f;
        }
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

// The ten steps for Lanes points at once, each operation done for every lane before the next.
template <bool PhaseA, int Lanes>
void iterate(const FractalFrame& frame, PointState* points) {
    float k[Lanes];
    Complex z[Lanes];
    for (int i = 0; i < Lanes; ++i) {
        const long double lx = points[i].x;
        const long double ly = points[i].y;
        k[i] = PhaseA ? static_cast<float>(
                            1 + 0.2L / (((frame.cos15t + lx * points[i].x) + ly * points[i].y) + 1))
                      : 1.0f;
        z[i] = Complex(static_cast<float>(lx * k[i]), static_cast<float>(ly * k[i]));
    }
    const Complex d0(5.0f, frame.d0y);
    const Complex e0(2.0f, frame.e0y);
    for (int step = 0; step < 10; ++step) {
        Complex w[Lanes], q[Lanes], p[Lanes], f[Lanes], g[Lanes], h[Lanes], n[Lanes], m[Lanes];
#pragma GCC unroll 8
        for (int i = 0; i < Lanes; ++i) w[i] = multiply(z[i], z[i]);
#pragma GCC unroll 8
        for (int i = 0; i < Lanes; ++i) q[i] = multiply(w[i], w[i]);
#pragma GCC unroll 8
        for (int i = 0; i < Lanes; ++i) p[i] = multiply(q[i], z[i]);
#pragma GCC unroll 8
        for (int i = 0; i < Lanes; ++i) {
            f[i] = Complex(static_cast<float>(p[i].x + -1.0L),
                           static_cast<float>(static_cast<long double>(p[i].y) + k[i]));
        }
#pragma GCC unroll 8
        for (int i = 0; i < Lanes; ++i) {
            g[i] = PhaseA ? q[i]
                          : Complex(static_cast<float>(static_cast<long double>(q[i].x) + z[i].x),
                                    static_cast<float>(static_cast<long double>(q[i].y) + z[i].y));
        }
#pragma GCC unroll 8
        for (int i = 0; i < Lanes; ++i) h[i] = multiply(d0, g[i]);
#pragma GCC unroll 8
        for (int i = 0; i < Lanes; ++i) n[i] = mulDivNorm(f[i], h[i]);
#pragma GCC unroll 8
        for (int i = 0; i < Lanes; ++i) m[i] = multiply(e0, n[i]);
#pragma GCC unroll 8
        for (int i = 0; i < Lanes; ++i) z[i] = z[i] - m[i];
    }
    for (int i = 0; i < Lanes; ++i) points[i].z = z[i];
}

// Colours of points[first, first + Lanes).
template <bool PhaseA, int Lanes>
std::size_t colorsOfGroup(const FractalFrame& frame, const Complex* points, Color* colors) {
    const long double lt = frame.t;
    PointState state[Lanes];
    for (int i = 0; i < Lanes; ++i) state[i] = PointState{points[i].x, points[i].y, Complex()};
    iterate<PhaseA, Lanes>(frame, state);
    float length[Lanes];
    for (int i = 0; i < Lanes; ++i) {
        length[i] = static_cast<float>(util::geometry::sqrt(state[i].z.squaredLength()));
    }
    ColorTerms terms[Lanes];
    bool ok[Lanes];
    fastTerms<PhaseA, Lanes>(state, lt, length, terms, ok);
    std::size_t fallbacks = 0;
    for (int i = 0; i < Lanes; ++i) {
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
    std::size_t i = 0;
    for (; i + LANES <= points.size(); i += LANES) {
        fallbacks += colorsOfGroup<PhaseA, LANES>(frame, &points[i], &colors[i]);
    }
    for (; i < points.size(); ++i) {
        fallbacks += colorsOfGroup<PhaseA, 1>(frame, &points[i], &colors[i]);
    }
    return fallbacks;
}

}  // namespace

std::size_t fractalColors(const FractalFrame& frame, std::span<const Complex> points,
                          std::span<Color> colors) {
    return frame.phaseA ? colorsOf<true>(frame, points, colors)
                        : colorsOf<false>(frame, points, colors);
}

Color fractalColor(const FractalFrame& frame, float x, float y) {
    const Complex point(x, y);
    Color col;
    fractalColors(frame, std::span<const Complex>(&point, 1), std::span<Color>(&col, 1));
    return col;
}
