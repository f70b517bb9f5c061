// One whole frame of the program beside the colours it is made of, in one run: for a time in
// each phase, small and large, every iteration computes the frame's 85,440 colours the
// straightforward way (referenceFractalColor point by point), then the fast way (fractalColors a
// row at a time, as draw does), then draws the frame as the main loop does (ZarvoProgram::draw:
// the fast colours, one glColor3fv and one glVertex2f per point between glBegin and glEnd, and
// the swap, on Mesa's software renderer under an X display). The three are interleaved so that
// the load of a shared machine falls on all of them alike; the counters give each per frame and
// the ratio of the whole draw to the straightforward colours. Beside it, the OpenGL part alone
// with the colours computed in advance. Needs DISPLAY.
//
// For medians over repeated runs: --benchmark_repetitions=6 --benchmark_report_aggregates_only.
#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "framepoints.h"
#include "zarvoprogram.h"

namespace {

using util::geometry::vec2;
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

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

benchmark::Counter millisecondsPerFrame(double total) {
    return benchmark::Counter(total * 1e3, benchmark::Counter::kAvgIterations);
}

// The three side by side; the benchmark's own time is that of all three together.
void frame(benchmark::State& state, float t) {
    if (skipWithoutDisplay(state)) {
        return;
    }
    ZarvoProgram* p = program();
    const std::vector<vec2<float>>& points = frameArguments();
    std::vector<vec3<float>> colors(points.size());
    double straightforward = 0;
    double fast = 0;
    double whole = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const vec2<float>& point : points) {
            benchmark::DoNotOptimize(referenceFractalColor(point.x, point.y, t));
        }
        const Clock::time_point referenceDone = Clock::now();
        const FractalFrame terms(t);
        for (std::size_t row = 0; row < points.size(); row += ZARVO_COLUMNS) {
            benchmark::DoNotOptimize(fractalColors(terms,
                                                   std::span(points).subspan(row, ZARVO_COLUMNS),
                                                   std::span(colors).subspan(row, ZARVO_COLUMNS)));
        }
        benchmark::DoNotOptimize(colors.data());
        benchmark::ClobberMemory();
        const Clock::time_point fastDone = Clock::now();
        p->draw(t);
        // So that the renderer's work is in the time.
        glFinish();
        const Clock::time_point drawn = Clock::now();
        straightforward += seconds(start, referenceDone);
        fast += seconds(referenceDone, fastDone);
        whole += seconds(fastDone, drawn);
    }
    state.counters["straightforward_ms"] = millisecondsPerFrame(straightforward);
    state.counters["fast_ms"] = millisecondsPerFrame(fast);
    state.counters["whole_ms"] = millisecondsPerFrame(whole);
    state.counters["whole_over_straightforward"] = whole / straightforward;
    state.counters["fast_over_straightforward"] = fast / straightforward;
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
}

// Phase A while cos(t/6) >= 0 ([0, 3π), [9π, 15π), ...), phase B in between; a small time and
// one of hours in each.
BENCHMARK_CAPTURE(frame, phaseA_t5, 5.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frame, phaseA_t36000, 36000.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frame, phaseB_t12, 12.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frame, phaseB_t10000_5, 10000.5f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(submissionOnly, phaseA_t5, 5.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(submissionOnly, phaseB_t12, 12.0f)->Unit(benchmark::kMillisecond);

}  // namespace
