#pragma once

#include <cstddef>
#include <span>

#include "util/geometry/vec2.h"
#include "util/geometry/vec3.h"

// The fast exact form of the picture's colours: the same bits as the straightforward colour
// function of the program, for whole rows of points at a time.

// Phase A of the picture while cos(t/6) >= 0, zero included; phase B while it is negative.
bool isPhaseA(long double cosTOverSix);

// The terms of the colour that depend on the time only, computed once for a whole frame with
// the C library's cosl, exactly as the reference computes them for each point.
struct FractalFrame {
    explicit FractalFrame(float time);

    float t;
    bool phaseA;
    long double cos15t;  // cos(15t), the time term of phase A's k (0 in phase B, unused)
    float d0y;           // the imaginary parts of the coefficients d0 and e0
    float e0y;
};

// The colours of referenceFractalColor, bit for bit, at a fraction of the cost (fractalColor(x,
// y, t) is this with FractalFrame(t)): the points are iterated several at a time so that their
// dependency chains overlap, and the end point's sines and cosines come from util::sine/cosine
// with an error bound that proves each float rounding; a point whose rounding the bound cannot
// decide is computed with sinl/cosl.
util::geometry::vec3<float> fractalColor(const FractalFrame& frame, float x, float y);
// colors[i] is the colour of points[i] (x and y as the complex number's parts); colors must be
// at least as long as points. Returns how many points needed sinl/cosl.
[[nodiscard]] std::size_t fractalColors(const FractalFrame& frame,
                                        std::span<const util::geometry::vec2<float>> points,
                                        std::span<util::geometry::vec3<float>> colors);

// The double-precision sine and cosine that fractalColors computes the end point's terms with,
// for one argument: within FAST_TRIG_ERROR of the true sine and cosine of x (the 80-bit value,
// not x rounded to double) for |x| < FAST_TRIG_LIMIT; beyond it they are util::sine/cosine
// rounded to double. The bound is what the colours' exactness rests on, so it is exposed to be
// held to correctly rounded values in the tests.
inline constexpr double FAST_TRIG_ERROR = 0x1p-51;
inline constexpr double FAST_TRIG_LIMIT = 0x1p20;
double fastSine(long double x);
double fastCosine(long double x);
