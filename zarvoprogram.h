#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "sdl/app.h"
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
std::size_t fractalColors(const FractalFrame& frame,
                          std::span<const util::geometry::vec2<float>> points,
                          std::span<util::geometry::vec3<float>> colors);

// The straightforward computation with sinl and cosl for every sine and cosine: the reference
// that the tests and the benchmark hold the fast forms to.
util::geometry::vec3<float> referenceFractalColor(float x, float y, float t);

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

// The directory part of an executable's path: everything before the last '\\' or '/', or up to
// and including the last ':' when that comes later; "" when the path has none of them.
std::string directoryPart(const std::string& path);

// The running executable's full path. Linux hands a program started through PATH only its bare
// name as the first argument, so the path comes from /proc/self/exe; the first argument is the
// fallback where that cannot be read.
std::string executablePath(const std::string& firstArgument);

// Makes directory the current one; on failure throws std::runtime_error with the directory, ": "
// and the system's text for the error.
void changeDirectory(const std::string& directory);

// The program: a 960 x 89 window animating the two-colour fractal until Escape is released or
// the window is closed.
class ZarvoProgram : public sdl::SDLApp {
  public:
    ZarvoProgram();

    // Plots the 960 x 89 points with their snapped colours over the previous picture and swaps.
    void draw(double time) override;
    void update(double time, double dt) override;
    // Releasing Escape ends the program; pressing it does nothing.
    void onKeyUp(int key, int mod, std::uint16_t unicode) override;
    void onKeyDown(int key, int mod, std::uint16_t unicode) override;
    void onMouseMove(int x, int y, int dx, int dy) override;
    void onMouseDown(int button) override;
    void onMouseUp(int button) override;
    void onResize(int width, int height) override;
    void onFrameRate(float fps) override;
    void init() override;
};
