#pragma once

#include <cmath>

#include "util/geometry/vec2.h"
#include "util/geometry/vec3.h"

// The operations of the picture's iteration and colour with their rounding points, shared by the
// straightforward reference and the fast colours so that both round in the same places.
namespace fractal {

using Complex = util::geometry::vec2<float>;
using Color = util::geometry::vec3<float>;

// Complex product; the products of two floats are exact in the extended format, so only the sum
// or difference rounds before the store into float.
inline Complex multiply(Complex p, Complex q) {
    return Complex(static_cast<float>(static_cast<long double>(p.x) * q.x -
                                      static_cast<long double>(p.y) * q.y),
                   static_cast<float>(static_cast<long double>(p.x) * q.y +
                                      static_cast<long double>(p.y) * q.x));
}

// The complex product a·b divided by |b|², not the quotient a / b.
inline Complex mulDivNorm(Complex a, Complex b) {
    long double s = static_cast<long double>(b.x) * b.x + static_cast<long double>(b.y) * b.y;
    // The test looks at the unrounded sum: a tiny nonzero |b|² still rounds to 0 in float and
    // then divides by zero, which the picture shows as blue.
    float d = (s == 0.0L || std::isnan(s)) ? 0.001f : static_cast<float>(s);
    long double re = static_cast<long double>(a.x) * b.x - static_cast<long double>(a.y) * b.y;
    long double im = static_cast<long double>(a.x) * b.y + static_cast<long double>(a.y) * b.x;
    return Complex(static_cast<float>(re / d), static_cast<float>(im / d));
}

// Red gets the unrounded factor, green and blue the factor rounded to float: the asymmetry is
// part of the picture.
inline Color attenuate(Color col, long double s) {
    float rounded = static_cast<float>(s);
    return Color(static_cast<float>(col.x * s),
                 static_cast<float>(static_cast<long double>(col.y) * rounded),
                 static_cast<float>(static_cast<long double>(col.z) * rounded));
}

}  // namespace fractal
