#pragma once

#include <cstdint>
#include <string>

#include "fractal.h"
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

// The colour of the point (x, y) of the picture plane at time t, before snapping. Every float is
// a rounding point; everything between them is carried in the 80-bit extended format. Computed
// by the fast exact form of fractal.h.
util::geometry::vec3<float> fractalColor(float x, float y, float t);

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
