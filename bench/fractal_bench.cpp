// The CPU cost of one frame's colours, the 85,440 points of the picture: the straightforward
// computation (sinl/cosl for every sine and cosine, every time term per point) beside the fast
// exact one (fractalColors with the frame's time terms), per phase, in one run.
#include <benchmark/benchmark.h>

#include <vector>

#include "framepoints.h"
#include "zarvoprogram.h"

namespace {

using util::geometry::vec2;
using util::geometry::vec3;

void perPoint(benchmark::State& state, std::size_t points) {
    // Shown as time per point (for example "3.2us"); the Time column is the time per frame.
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(points),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void reference(benchmark::State& state, float t) {
    const std::vector<vec2<float>>& points = frameArguments();
    for (auto _ : state) {
        for (const vec2<float>& p : points) {
            benchmark::DoNotOptimize(referenceFractalColor(p.x, p.y, t));
        }
    }
    perPoint(state, points.size());
}

void fast(benchmark::State& state, float t) {
    const std::vector<vec2<float>>& points = frameArguments();
    std::vector<vec3<float>> colors(points.size());
    std::size_t fallbacks = 0;
    for (auto _ : state) {
        fallbacks = fractalColors(FractalFrame(t), points, colors);
        benchmark::DoNotOptimize(colors.data());
        benchmark::ClobberMemory();
    }
    perPoint(state, points.size());
    state.counters["fallbacks"] = static_cast<double>(fallbacks);
}

// Phase A while cos(t/6) >= 0 ([0, 3π), [9π, 15π), ...), phase B in between. Each time appears
// once per form, the reference first, so that the pair is measured under the same conditions.
#define FRAME_PAIR(name, t)                                               \
    BENCHMARK_CAPTURE(reference, name, t)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(fast, name, t)->Unit(benchmark::kMillisecond)

FRAME_PAIR(phaseA_t0_5, 0.5f);
FRAME_PAIR(phaseA_t5, 5.0f);
FRAME_PAIR(phaseA_t40, 40.0f);
FRAME_PAIR(phaseA_t36000, 36000.0f);
FRAME_PAIR(phaseB_t12, 12.0f);
FRAME_PAIR(phaseB_t20, 20.0f);
FRAME_PAIR(phaseB_t10000_5, 10000.5f);

}  // namespace
