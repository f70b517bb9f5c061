// One whole frame of the program: ZarvoProgram::draw computes the 85,440 colours, submits them
// to OpenGL as points and swaps, here on Mesa's software renderer under an X display (Xvfb).
// Beside it, the OpenGL part alone with the colours computed in advance. Needs DISPLAY.
#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "zarvoprogram.h"

namespace {

using util::geometry::vec3;

// Opened once for all benchmarks, and never destroyed, like the program's own. Its "log.txt"
// goes to a temporary directory, not the directory the benchmark was started from.
ZarvoProgram* program() {
    static ZarvoProgram* const p = []() -> ZarvoProgram* {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            return nullptr;
        }
        const std::filesystem::path here = std::filesystem::current_path();
        std::string dir = (std::filesystem::temp_directory_path() / "zarvo-bench-XXXXXX").string();
        if (::mkdtemp(dir.data()) == nullptr) {
            return nullptr;
        }
        std::filesystem::current_path(dir);
        ZarvoProgram* created = new ZarvoProgram();
        std::filesystem::current_path(here);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        return created;
    }();
    return p;
}

bool skipWithoutDisplay(benchmark::State& state) {
    if (program() != nullptr) {
        return false;
    }
    state.SkipWithError("needs an X display: DISPLAY is not set (run it under Xvfb)");
    return true;
}

void perPoint(benchmark::State& state) {
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(ZARVO_COLUMNS * ZARVO_ROWS),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The frame as the main loop draws it; glFinish so that the renderer's work is in the time.
void wholeFrame(benchmark::State& state, float t) {
    if (skipWithoutDisplay(state)) {
        return;
    }
    ZarvoProgram* p = program();
    for (auto _ : state) {
        p->draw(t);
        glFinish();
    }
    perPoint(state);
}

// The same points and colours without computing them: what OpenGL and the swap cost.
void submissionOnly(benchmark::State& state, float t) {
    if (skipWithoutDisplay(state)) {
        return;
    }
    struct Point {
        vec3<float> color;
        float x, y;
    };
    std::vector<Point> points;
    for (int i = 0; i < ZARVO_ROWS; ++i) {
        for (int j = 0; j < ZARVO_COLUMNS; ++j) {
            const DrawCoordinate column = columnCoordinate(j);
            const DrawCoordinate row = rowCoordinate(i);
            points.push_back({snapColor(fractalColor(column.argument, row.argument, t)),
                              column.vertex, row.vertex});
        }
    }
    for (auto _ : state) {
        glBegin(GL_POINTS);
        for (const Point& point : points) {
            glColor3fv(&point.color.x);
            glVertex2f(point.x, point.y);
        }
        glEnd();
        SDL_GL_SwapBuffers();
        glFinish();
    }
    perPoint(state);
}

// Times in phase A (cos(t/6) >= 0) and phase B, as in the colour benchmark.
BENCHMARK_CAPTURE(wholeFrame, phaseA_t5, 5.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeFrame, phaseB_t12, 12.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(submissionOnly, phaseA_t5, 5.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(submissionOnly, phaseB_t12, 12.0f)->Unit(benchmark::kMillisecond);

}  // namespace
