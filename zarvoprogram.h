#pragma once

#include "util/geometry/vec2.h"
#include "util/geometry/vec3.h"

// The picture is a fixed grid of points, independent of the window size.
inline constexpr int ZARVO_COLUMNS = 960;
inline constexpr int ZARVO_ROWS = 89;

// The complex product a·b divided by |b|², not the quotient a / b: the two agree only for a real
// b, and the picture depends on the product. A zero or NaN |b|² is replaced by 0.001f.
util::geometry::vec2<float> complexMulDivNorm(util::geometry::vec2<float> a,
                                              util::geometry::vec2<float> b);

// Phase A of the picture while cos(t/6) >= 0, zero included; phase B while it is negative.
bool isPhaseA(long double cosTOverSix);

// The colour of the point (x, y) of the picture plane at time t, before snapping. Every float is
// a rounding point; everything between them is carried in the 80-bit extended format.
util::geometry::vec3<float> fractalColor(float x, float y, float t);

// Where a column or a row of the picture is drawn (its normalised device coordinate) and the
// argument of fractalColor for it. The two differ: the argument goes through the factors 10 and
// 0.1f, which are not inverses in single precision.
struct DrawCoordinate {
    float vertex;
    float argument;
};
DrawCoordinate columnCoordinate(int j);
DrawCoordinate rowCoordinate(int i);

// The nearer of orange and blue to col; a tie, or a NaN in col, gives blue.
util::geometry::vec3<float> snapColor(const util::geometry::vec3<float>& col);
