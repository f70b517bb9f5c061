// The CPU cost of one frame's colours: fractalColor at each of the frame's 85,440 points.
#include <benchmark/benchmark.h>

#include <vector>

#include "zarvoprogram.h"

namespace {

struct Point {
    float x, y;
};

const std::vector<Point>& framePoints() {
    static const std::vector<Point> points = [] {
        std::vector<Point> p;
        p.reserve(ZARVO_COLUMNS * ZARVO_ROWS);
        for (int i = 0; i < ZARVO_ROWS; ++i) {
            for (int j = 0; j < ZARVO_COLUMNS; ++j) {
                p.push_back({columnCoordinate(j).argument, rowCoordinate(i).argument});
            }
        }
        return p;
    }();
    return points;
}

// Times in phase A (cos(t/6) >= 0: [0, 3π), [9π, 15π)) and phase B ([3π, 9π)).
void frameColors(benchmark::State& state, float t) {
    const std::vector<Point>& points = framePoints();
    for (auto _ : state) {
        for (const Point& p : points) {
            benchmark::DoNotOptimize(fractalColor(p.x, p.y, t));
        }
    }
    // Shown as time per point (for example "3.2us"); the Time column is the time per frame.
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(points.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(frameColors, phaseA_t0_5, 0.5f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frameColors, phaseA_t5, 5.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frameColors, phaseA_t40, 40.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frameColors, phaseB_t12, 12.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frameColors, phaseB_t20, 20.0f)->Unit(benchmark::kMillisecond);

}  // namespace
