// The fast colours against the straightforward reference (sinl/cosl for every sine and cosine),
// bit for bit, on whole frames and sampled frames of the picture and on random points of the
// plane. DISABLED_ManyFramesAndAMillionRandomPoints is the long run, on demand: run
// program_fractal_equivalence_test with --gtest_also_run_disabled_tests --gtest_filter='*Many*'.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include "support/bits.h"
#include "support/phase.h"
#include "zarvoprogram.h"

namespace {

using util::geometry::vec2;
using util::geometry::vec3;

// The sanitizer build samples sparser frames and fewer random points.
#if defined(__SANITIZE_ADDRESS__)
constexpr int FRAME_STRIDE = 29;
constexpr int RANDOM_POINTS = 10000;
constexpr int POWER_TIME_STRIDE = 1499;
#else
constexpr int FRAME_STRIDE = 7;
constexpr int RANDOM_POINTS = 40000;
constexpr int POWER_TIME_STRIDE = 211;
#endif

struct Tally {
    std::size_t points = 0;
    std::size_t mismatches = 0;
    std::size_t fallbacks = 0;
};

bool sameBits(const vec3<float>& a, const vec3<float>& b) {
    return support::bits(a) == support::bits(b);
}

// Equal bits, except that a component may be any NaN where the other is a NaN. A NaN's sign is
// not a property of the source: GCC computes some products float(long double(a)·b) as float
// multiplications (the same value either way), SSE passes on its first operand's NaN, and the
// compiler orders a product's operands as it likes. Every NaN snaps to blue.
bool sameBitsOrBothNaN(const vec3<float>& a, const vec3<float>& b) {
    auto same = [](float u, float v) {
        return support::bits(u) == support::bits(v) || (std::isnan(u) && std::isnan(v));
    };
    return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}

using Match = bool (*)(const vec3<float>&, const vec3<float>&);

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
void compare(float t, const std::vector<vec2<float>>& points, Tally& tally,
             Match match = sameBits) {
    std::vector<vec3<float>> fast(points.size());
    tally.fallbacks += fractalColors(FractalFrame(t), points, fast);
    tally.points += points.size();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const vec3<float> reference = referenceFractalColor(points[i].x, points[i].y, t);
        if (!match(fast[i], reference)) {
            if (++tally.mismatches <= 10) {
                ADD_FAILURE() << "t = " << t << ", point (" << points[i].x << ", " << points[i].y
                              << "): fast (" << fast[i].x << ", " << fast[i].y << ", " << fast[i].z
                              << "), reference (" << reference.x << ", " << reference.y << ", "
                              << reference.z << ")";
            }
        }
    }
}

TEST(FractalEquivalence, WholeFramesInBothPhases) {
    Tally tally;
    const std::vector<vec2<float>> frame = framePoints(1);
    for (float t : {5.0f, 20.0f}) compare(t, frame, tally);
    EXPECT_EQ(tally.mismatches, 0u);
    EXPECT_EQ(tally.points, 2u * ZARVO_COLUMNS * ZARVO_ROWS);
}

TEST(FractalEquivalence, SampledFramesAtManyTimes) {
    const float switchA = support::lastTimeOfFirstPhaseA();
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

// Every power of two of the float range, subnormals included, with its two neighbours and
// their negatives. From 2^31 on the sines and cosines of the colour take the reduction in
// integers, and from 2^41 every point of the grid does.
std::vector<float> powerOfTwoTimes() {
    std::vector<float> times;
    for (int k = -149; k <= 127; ++k) {
        const float p = std::ldexp(1.0f, k);
        for (float t : {std::nextafter(p, 0.0f), p, std::nextafter(p, INFINITY)}) {
            times.push_back(t);
            times.push_back(-t);
        }
    }
    return times;
}

TEST(FractalEquivalence, SampledFramesAtPowersOfTwoAndTheirNeighbours) {
    const std::vector<float> times = powerOfTwoTimes();
    // A different sample of the grid at each time, so that the times together cover all of it.
    std::vector<vec2<float>> frame = framePoints(1);
    Tally tally;
    for (std::size_t i = 0; i < times.size(); ++i) {
        std::vector<vec2<float>> points;
        for (std::size_t j = i % POWER_TIME_STRIDE; j < frame.size(); j += POWER_TIME_STRIDE) {
            points.push_back(frame[j]);
        }
        compare(times[i], points, tally);
    }
    EXPECT_EQ(tally.mismatches, 0u);
}

TEST(FractalEquivalence, WholeFramesAtLargeTimes) {
    const std::vector<vec2<float>> frame = framePoints(1);
    Tally tally;
    for (float t : {0x1p31f, 0x1p41f, -0x1.000002p41f, 0x1.fffffep63f, FLT_MAX}) {
        compare(t, frame, tally);
    }
    EXPECT_EQ(tally.mismatches, 0u);
}

// The float values a coordinate or a time can take at the edges of the format.
std::vector<float> specialValues() {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> values;
    for (float v : {0.0f, FLT_TRUE_MIN, FLT_MIN - FLT_TRUE_MIN, FLT_MIN, 1.0f, FLT_MAX, inf}) {
        values.push_back(v);
        values.push_back(-v);
    }
    values.push_back(nan);
    values.push_back(-nan);
    return values;
}

// Every combination of special values for x, y and t: the points of one time through
// fractalColors, and each through fractalColor. NaN inputs of both signs meet here.
TEST(FractalEquivalence, SpecialValuesOfPointAndTime) {
    const std::vector<float> values = specialValues();
    std::vector<vec2<float>> points;
    for (float x : values) {
        for (float y : values) points.emplace_back(x, y);
    }
    Tally tally;
    for (float t : values) {
        compare(t, points, tally, sameBitsOrBothNaN);
        for (const vec2<float>& p : points) {
            EXPECT_TRUE(
                sameBitsOrBothNaN(fractalColor(p.x, p.y, t), referenceFractalColor(p.x, p.y, t)))
                << p.x << ", " << p.y << ", " << t;
        }
    }
    EXPECT_EQ(tally.mismatches, 0u);
}

// Huge |x| with tiny |y|: the end point stays large (the iteration shrinks it by a bounded
// factor per step) until z^5 overflows the float, so the colour's sines and cosines see large
// arguments at any time.
TEST(FractalEquivalence, HugeRealPartsWithTinyImaginaryParts) {
    std::vector<vec2<float>> points;
    const float tiny[] = {0.0f, -0.0f, FLT_TRUE_MIN, -FLT_MIN, 0x1p-100f, -0x1p-20f};
    for (int k = 0; k <= 127; ++k) {
        const float p = std::ldexp(1.0f, k);
        for (float x : {p, std::nextafter(p, INFINITY), -std::nextafter(p, 0.0f), 1.5f * p}) {
            if (!std::isfinite(x)) continue;
            for (float y : tiny) points.emplace_back(x, y);
        }
    }
    Tally tally;
    for (float t : {0.0f, 5.0f, 20.0f, 0x1p31f, -0x1p31f, 0x1p41f, 0x1p100f}) {
        compare(t, points, tally);
    }
    EXPECT_EQ(tally.mismatches, 0u);
}

// Points whose parts have random significands, signs and exponents over the whole float range,
// each part on its own: the steps meet products and quotients that overflow the float, that
// fall among the subnormals or to zero, and values at midpoints between floats, which the fast
// iteration hands to the x87 step.
TEST(FractalEquivalence, PointsOfEveryMagnitude) {
    std::mt19937 random(13);
    std::uniform_int_distribution<int> exponent(-150, 127);
    std::uniform_int_distribution<uint32_t> significand(0, (1u << 23) - 1);
    auto part = [&] {
        const int e = exponent(random);
        const uint32_t sign = random() & 0x80000000u;
        // e = -150 stands for the subnormals.
        const uint32_t biased = e < -126 ? 0u : static_cast<uint32_t>(e + 127);
        return std::bit_cast<float>(sign | (biased << 23) | significand(random));
    };
    Tally tally;
    for (float t : {0.0f, 5.0f, 12.0f, 36000.0f, 10000.5f}) {
        std::vector<vec2<float>> points;
        for (int i = 0; i < RANDOM_POINTS / 4; ++i) points.emplace_back(part(), part());
        compare(t, points, tally, sameBitsOrBothNaN);
    }
    EXPECT_EQ(tally.mismatches, 0u);
}

// The fast colours do not depend on the SSE control register that their caller leaves: with
// subnormals flushed to zero and treated as zero they are the same bits as in the default mode
// (the reference's own float operations would change, so the default-mode fast colours stand in
// for it), and the caller's mode is there again afterwards.
TEST(FractalEquivalence, CallersSseModeIsKept) {
    std::vector<vec2<float>> points = framePoints(FRAME_STRIDE);
    for (float tiny : {FLT_TRUE_MIN, 0x1p-140f, -0x1p-60f, 0x1p-30f}) {
        for (float x : {tiny, 1.0f, -0.5f}) points.emplace_back(x, tiny);
    }
    for (float t : {5.0f, 12.0f}) {
        std::vector<vec3<float>> expected(points.size());
        std::vector<vec3<float>> flushed(points.size());
        static_cast<void>(fractalColors(FractalFrame(t), points, expected));
        const unsigned defaultMode = _mm_getcsr();
        constexpr unsigned FLUSH = 0x8040;  // flush-to-zero and denormals-are-zero
        _mm_setcsr(defaultMode | FLUSH);
        static_cast<void>(fractalColors(FractalFrame(t), points, flushed));
        const unsigned after = _mm_getcsr();
        _mm_setcsr(defaultMode);
        EXPECT_EQ(after & ~0x3Fu, (defaultMode | FLUSH) & ~0x3Fu);
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_TRUE(sameBitsOrBothNaN(flushed[i], expected[i]))
                << "t = " << t << ", point (" << points[i].x << ", " << points[i].y << ")";
        }
    }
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
