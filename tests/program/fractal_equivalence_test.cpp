// The fast colours against the straightforward reference (sinl/cosl for every sine and cosine),
// bit for bit, on whole frames and sampled frames of the picture and on random points of the
// plane. DISABLED_ManyFramesAndAMillionRandomPoints is the long run, on demand: run
// program_fractal_equivalence_test with --gtest_also_run_disabled_tests --gtest_filter='*Many*'.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "zarvoprogram.h"

namespace {

using util::geometry::vec2;
using util::geometry::vec3;

// The sanitizer build samples sparser frames and fewer random points.
#if defined(__SANITIZE_ADDRESS__)
constexpr int FRAME_STRIDE = 29;
constexpr int RANDOM_POINTS = 10000;
#else
constexpr int FRAME_STRIDE = 7;
constexpr int RANDOM_POINTS = 40000;
#endif

struct Tally {
    std::size_t points = 0;
    std::size_t mismatches = 0;
    std::size_t fallbacks = 0;
};

bool sameBits(const vec3<float>& a, const vec3<float>& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

// The drawn frame's arguments, every stride-th point in drawing order.
std::vector<vec2<float>> framePoints(int stride) {
    std::vector<vec2<float>> points;
    int index = 0;
    for (int i = 0; i < ZARVO_ROWS; ++i) {
        for (int j = 0; j < ZARVO_COLUMNS; ++j, ++index) {
            if (index % stride == 0) {
                points.emplace_back(columnCoordinate(j).argument, rowCoordinate(i).argument);
            }
        }
    }
    return points;
}

// All points at time t through fractalColors, each against the reference.
void compare(float t, const std::vector<vec2<float>>& points, Tally& tally) {
    std::vector<vec3<float>> fast(points.size());
    tally.fallbacks += fractalColors(FractalFrame(t), points, fast);
    tally.points += points.size();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const vec3<float> reference = referenceFractalColor(points[i].x, points[i].y, t);
        if (!sameBits(fast[i], reference)) {
            if (++tally.mismatches <= 10) {
                ADD_FAILURE() << "t = " << t << ", point (" << points[i].x << ", " << points[i].y
                              << "): fast (" << fast[i].x << ", " << fast[i].y << ", " << fast[i].z
                              << "), reference (" << reference.x << ", " << reference.y << ", "
                              << reference.z << ")";
            }
        }
    }
}

// The last float time of the first phase A (cos(t/6) >= 0) and the first of the phase B after it.
float lastTimeOfFirstPhaseA() {
    float t = static_cast<float>(3 * 3.14159265358979323846L);
    while (cosl(static_cast<long double>(t) / 6) < 0) t = std::nextafter(t, 0.0f);
    while (cosl(static_cast<long double>(std::nextafter(t, 10.0f)) / 6) >= 0) {
        t = std::nextafter(t, 10.0f);
    }
    return t;
}

TEST(FractalEquivalence, WholeFramesInBothPhases) {
    Tally tally;
    const std::vector<vec2<float>> frame = framePoints(1);
    for (float t : {5.0f, 20.0f}) compare(t, frame, tally);
    EXPECT_EQ(tally.mismatches, 0u);
    EXPECT_EQ(tally.points, 2u * ZARVO_COLUMNS * ZARVO_ROWS);
}

TEST(FractalEquivalence, SampledFramesAtManyTimes) {
    const float switchA = lastTimeOfFirstPhaseA();
    const float times[] = {0.0f,     0.5f,     switchA,  std::nextafter(switchA, 10.0f),
                           12.0f,    33.3f,    57.0f,    10000.5f,
                           12345.6f, 36000.0f, 86399.5f, 200000.25f};
    Tally tally;
    int phaseA = 0;
    const std::vector<vec2<float>> points = framePoints(FRAME_STRIDE);
    for (float t : times) {
        phaseA += FractalFrame(t).phaseA;
        compare(t, points, tally);
    }
    EXPECT_EQ(tally.mismatches, 0u);
    // Both phases, at small times and at times of hours.
    EXPECT_GE(phaseA, 4);
    EXPECT_GE(static_cast<int>(std::size(times)) - phaseA, 4);
}

TEST(FractalEquivalence, RandomPointsOfThePlane) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    std::uniform_real_distribution<float> time(0.0f, 100000.0f);
    Tally tally;
    // Groups of points at one time through fractalColors, and single points with a time of
    // their own through fractalColor.
    for (int group = 0; group < RANDOM_POINTS / 100; ++group) {
        std::vector<vec2<float>> points;
        // 99 points: the group ends with a short block of lanes.
        for (int i = 0; i < 99; ++i) points.emplace_back(coordinate(random), coordinate(random));
        compare(group % 2 ? time(random) : time(random) / 1000, points, tally);
        const float x = coordinate(random);
        const float y = coordinate(random);
        const float t = time(random);
        EXPECT_TRUE(sameBits(fractalColor(x, y, t), referenceFractalColor(x, y, t)))
            << x << ", " << y << ", " << t;
    }
    EXPECT_EQ(tally.mismatches, 0u);
}

// On demand: at least a million points, reported on standard output.
TEST(FractalEquivalence, DISABLED_ManyFramesAndAMillionRandomPoints) {
    std::mt19937 random(12);
    std::uniform_real_distribution<float> early(0.0f, 200.0f);
    std::uniform_real_distribution<float> late(10000.0f, 100000.0f);
    const std::vector<vec2<float>> frame = framePoints(1);
    Tally frames;
    int phaseAFrames = 0;
    int phaseBFrames = 0;
    for (int f = 0; f < 120; ++f) {
        const float t = f % 2 ? late(random) : early(random);
        (FractalFrame(t).phaseA ? phaseAFrames : phaseBFrames) += 1;
        compare(t, frame, frames);
    }
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    std::uniform_real_distribution<float> anyTime(0.0f, 100000.0f);
    Tally plane;
    for (int group = 0; group < 1000; ++group) {
        std::vector<vec2<float>> points;
        for (int i = 0; i < 1000; ++i) points.emplace_back(coordinate(random), coordinate(random));
        compare(anyTime(random), points, plane);
    }
    std::printf("frames: %d in phase A, %d in phase B, %zu points, %zu mismatches, %zu fallbacks\n",
                phaseAFrames, phaseBFrames, frames.points, frames.mismatches, frames.fallbacks);
    std::printf("random points: %zu points, %zu mismatches, %zu fallbacks\n", plane.points,
                plane.mismatches, plane.fallbacks);
    EXPECT_EQ(frames.mismatches + plane.mismatches, 0u);
}

}  // namespace
