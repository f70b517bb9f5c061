/*
 * Computes a time-driven fractal and plots it as orange and blue points with OpenGL, and supplies
 * the path helpers used at startup. For each frame, draw turns grid indices into coordinate pairs,
 * sends the argument halves through fractalColors a row at a time, snaps the results and places
 * them with the vertex halves. Nothing is carried from one frame to the next: the picture follows
 * from the time passed in. referenceFractalColor takes no part in drawing.
 */
#include "zarvoprogram.h"

#include <GL/glew.h>
#include <SDL.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "fractaloperations.h"
#include "gl/state.h"

namespace {

using fractal::attenuate;
using fractal::Color;
using fractal::Complex;
using fractal::mulDivNorm;
using fractal::multiply;

const Color ORANGE(1.0f, 0.3f, 0.0f);
const Color BLUE(0.0f, 0.0f, 1.0f);

}  // namespace

Complex complexMulDivNorm(Complex a, Complex b) { return mulDivNorm(a, b); }

Color referenceFractalColor(float x, float y, float t) {
    const long double lt = t;
    const long double lx = x;
    const long double ly = y;
    const bool phaseA = isPhaseA(cosl(lt / 6));

    // The grouping of the sum fixes the order of rounding, so regrouping it can change the result.
    // With x = y = 0 and a cosine of 1, phase A gives k = 1 + 0.2 / 2 = 1.1.
    const float k =
        phaseA ? static_cast<float>(1 + 0.2L / (((cosl(15 * lt) + lx * x) + ly * y) + 1)) : 1.0f;
    Complex z(static_cast<float>(lx * k), static_cast<float>(ly * k));

    const Complex c0(-1.0f, k);
    const long double cosT = cosl(lt);
    const Complex d0(5.0f, static_cast<float>(cosT + cosT));
    const Complex e0(2.0f, static_cast<float>(1 + cosl(lt + lt)));

    // Each step resembles a relaxed Newton step for z^5 - 1 + ki: w, q and p are z^2, z^4 and z^5,
    // f is the polynomial, and h stands in for its derivative. Outside phase A, z itself is added
    // to z^4.
    for (int step = 0; step < 10; ++step) {
        const Complex w = multiply(z, z);
        const Complex q = multiply(w, w);
        const Complex p = multiply(q, z);
        const Complex f(static_cast<float>(p.x + -1.0L),
                        static_cast<float>(static_cast<long double>(p.y) + k));
        const Complex g = phaseA ? q
                                 : Complex(static_cast<float>(static_cast<long double>(q.x) + z.x),
                                           static_cast<float>(static_cast<long double>(q.y) + z.y));
        const Complex h = multiply(d0, g);
        const Complex n = complexMulDivNorm(f, h);
        const Complex m = multiply(e0, n);
        z = z - m;
    }

    const long double zx = z.x;
    const long double zy = z.y;
    const float length = static_cast<float>(util::geometry::sqrt(z.squaredLength()));
    // Adding 2 and dividing by 3 maps a sine or cosine from -1..1 to 1/3..1, so no channel starts
    // out black.
    Color col(
        static_cast<float>((cosl(zx + zx - lt) + 2) / 3),
        static_cast<float>((sinl((sinl(lt + lt + zx) + cosl(zy)) + sinl(length + lt)) + 2) / 3),
        static_cast<float>((sinl(zy + zy - lt) + 2) / 3));

    // A componentwise product, not a complex one.
    const Complex u(static_cast<float>(zx * x), static_cast<float>(zy * y));
    const float modulus = static_cast<float>(util::geometry::sqrt(u.squaredLength()));
    // The factor is 1 at modulus 0 and falls to 0.1 at modulus 3.
    col = attenuate(col, 1 / (static_cast<long double>(modulus) * modulus + 1));

    if (phaseA) {
        const long double r = util::geometry::sqrt(Complex(x, y).squaredLength());
        // v is constant on circles around the origin, which shrink as time grows; the factor below
        // stays between 1/2 and 1.
        const float v = static_cast<float>(cosl((r + lt) * 5));
        col = attenuate(col, 1 / (static_cast<long double>(v) * v + 1));
    }
    return col;
}

Color fractalColor(float x, float y, float t) { return fractalColor(FractalFrame(t), x, y); }

// Column 0 gives -1, column 480 gives 0 and column 959 about 0.998, so the right edge at 1 is
// never reached.
DrawCoordinate columnCoordinate(int j) {
    const float b = static_cast<float>(static_cast<long double>(j) / 960);
    const long double X = (static_cast<long double>(b) - 1) + b;
    return DrawCoordinate{static_cast<float>(X), static_cast<float>((X * 10.0f) * 0.1f)};
}

DrawCoordinate rowCoordinate(int i) {
    const float a = static_cast<float>(static_cast<long double>(i) / 89);
    const long double Y = (static_cast<long double>(a) - 1) + a;
    // The argument spans only about -0.02 to 0.02, so the picture samples a thin strip around y =
    // 0.
    return DrawCoordinate{static_cast<float>(Y), static_cast<float>(Y * 0.02f)};
}

// Squared distances order the same way as distances, so no root is needed. Black is 1.09 from
// orange and 1 from blue, giving blue; white is 1.49 and 2, giving orange.
Color snapColor(const Color& col) {
    const float toOrange = (ORANGE - col).squaredLength();
    const float toBlue = (BLUE - col).squaredLength();
    // Written as "orange only when strictly nearer" so that ties and NaN fall to blue.
    return toOrange < toBlue ? ORANGE : BLUE;
}

std::string directoryPart(const std::string& path) {
    for (std::size_t i = path.size(); i-- > 0;) {
        const char c = path[i];
        if (c == '\\' || c == '/') {
            return path.substr(0, i);
        }
        if (c == ':') {
            // The colon is kept because it belongs to the drive: "C:app" gives "C:".
            return path.substr(0, i + 1);
        }
    }
    return "";
}

std::string executablePath(const std::string& firstArgument) {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return firstArgument;
        }
        // readlink cuts a long path without reporting it and adds no terminator. A completely
        // filled buffer may therefore hold a cut path, and the read is repeated with twice the
        // room.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        }
        buffer.resize(buffer.size() * 2);
    }
}

void changeDirectory(const std::string& directory) {
    if (::chdir(directory.c_str()) != 0) {
        throw std::runtime_error(directory + ": " + std::strerror(errno));
    }
}

ZarvoProgram::ZarvoProgram() : SDLApp(960, 89, false, false, "Zarvo", "", 0, 0, 15, true, 0) {
    SDL_ShowCursor(1);
    onResize(width_, height_);
}

void ZarvoProgram::draw(double time) {
    // This must come before glBegin, as OpenGL rejects state changes inside the pair. The points
    // share one depth and nothing is cleared, so a default depth test would reject the redrawn
    // ones.
    gl::GL::disable(
        {GL_DEPTH_TEST, GL_ALPHA_TEST, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_POINT_SMOOTH});
    glBegin(GL_POINTS);
    const float t = static_cast<float>(time);
    // The time terms once per frame and the colours a row at a time: the same colours as
    // fractalColor point by point, and the same OpenGL calls in the same order.
    const FractalFrame frame(t);
    std::array<DrawCoordinate, ZARVO_COLUMNS> columns;
    for (int j = 0; j < ZARVO_COLUMNS; ++j) {
        columns[j] = columnCoordinate(j);
    }
    std::array<Complex, ZARVO_COLUMNS> arguments;
    std::array<Color, ZARVO_COLUMNS> colors;
    for (int i = 0; i < ZARVO_ROWS; ++i) {
        const DrawCoordinate row = rowCoordinate(i);
        for (int j = 0; j < ZARVO_COLUMNS; ++j) {
            arguments[j] = Complex(columns[j].argument, row.argument);
        }
        // The count of points computed with sinl/cosl is for the tests and benchmarks.
        static_cast<void>(fractalColors(frame, arguments, colors));
        for (int j = 0; j < ZARVO_COLUMNS; ++j) {
            const Color color = snapColor(colors[j]);
            // The colour has to be set before the vertex, which takes the current one. The pointer
            // relies on x, y and z lying next to each other as floats.
            glColor3fv(&color.x);
            glVertex2f(columns[j].vertex, row.vertex);
        }
    }
    glEnd();
    SDL_GL_SwapBuffers();
}

void ZarvoProgram::update(double, double) {}

void ZarvoProgram::onKeyUp(int key, int, std::uint16_t) {
    if (key == SDLK_ESCAPE) {
        finished_ = true;
    }
}

void ZarvoProgram::onKeyDown(int, int, std::uint16_t) {}

void ZarvoProgram::onMouseMove(int, int, int, int) {}

void ZarvoProgram::onMouseDown(int) {}

void ZarvoProgram::onMouseUp(int) {}

// Viewport and projection are left alone here.
void ZarvoProgram::onResize(int, int) {}

void ZarvoProgram::onFrameRate(float) {}

void ZarvoProgram::init() {}
