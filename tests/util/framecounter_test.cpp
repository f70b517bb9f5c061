#include "util/framecounter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "support/bits.h"

namespace {

using util::FixedFrameCounter;
using util::VariableFrameCounter;

// The tick counter and the sleeps the clocks see, driven by the tests. A sleep advances the
// counter by its length, as a real one would.
std::uint32_t fakeTicks = 0;
std::vector<std::uint32_t> sleeps;

std::uint32_t readFakeTicks() { return fakeTicks; }
void fakeDelay(std::uint32_t ms) {
    sleeps.push_back(ms);
    fakeTicks += ms;
}

class FrameCounterTest : public testing::Test {
  protected:
    void SetUp() override {
        fakeTicks = 0;
        sleeps.clear();
    }
};

using support::bits;

TEST_F(FrameCounterTest, NowIsTheTickCounterReadAsUnsignedInSeconds) {
    VariableFrameCounter clock(1.0, &readFakeTicks);
    const struct {
        std::uint32_t ticks;
        double seconds;
    } cases[] = {
        {0u, 0.0},
        {1500u, 1500 * 0.001},
        {0x80000000u, 2147483648.0 * 0.001},  // past 2^31 ms: still positive
        {0xFFFFFFFFu, 4294967295.0 * 0.001},
    };
    for (const auto& c : cases) {
        fakeTicks = c.ticks;
        EXPECT_EQ(bits(clock.now()), bits(c.seconds)) << c.ticks;
    }
}

TEST_F(FrameCounterTest, DefaultClockReadsSDLsTicks) {
    ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0);
    VariableFrameCounter clock(1.0);
    const std::uint32_t before = SDL_GetTicks();
    const double now = clock.now();
    const std::uint32_t after = SDL_GetTicks();
    EXPECT_GE(now, before * 0.001);
    EXPECT_LE(now, after * 0.001);
    SDL_Quit();
}

TEST_F(FrameCounterTest, FreshVariableClock) {
    fakeTicks = 4000;
    VariableFrameCounter clock(1.0, &readFakeTicks);
    EXPECT_EQ(clock.time(), 0.0);
    EXPECT_EQ(clock.dt(), 0.0);
    EXPECT_EQ(clock.fps(), 0.0);
    EXPECT_EQ(clock.frameCount(), -1);
}

TEST_F(FrameCounterTest, FirstTickTakesAThirtiethThenTheRealFrameTime) {
    fakeTicks = 1000;
    VariableFrameCounter clock(1.0, &readFakeTicks);
    fakeTicks = 1500;  // half a second passed before the first tick
    EXPECT_FALSE(clock.tick());
    EXPECT_EQ(bits(clock.dt()), bits(1.0 / 30));
    EXPECT_EQ(clock.time(), 0.5);
    EXPECT_EQ(clock.frameCount(), 0);
    fakeTicks = 1520;
    EXPECT_FALSE(clock.tick());
    EXPECT_EQ(bits(clock.dt()), bits(1520 * 0.001 - 1500 * 0.001));
    EXPECT_EQ(bits(clock.time()), bits(1520 * 0.001 - 1000 * 0.001));
    EXPECT_EQ(clock.frameCount(), 1);
}

TEST_F(FrameCounterTest, MeasuresWhenExactlyTheIntervalHasPassed) {
    VariableFrameCounter clock(1.0, &readFakeTicks);
    fakeTicks = 999;
    EXPECT_FALSE(clock.tick());
    EXPECT_EQ(clock.fps(), 0.0);
    fakeTicks = 1000;
    EXPECT_TRUE(clock.tick());
    // Both ticks of the window count, the measuring one included.
    EXPECT_EQ(clock.fps(), 2.0);
    // The next window runs from the measuring tick.
    fakeTicks = 1999;
    EXPECT_FALSE(clock.tick());
    fakeTicks = 2000;
    EXPECT_TRUE(clock.tick());
    EXPECT_EQ(clock.fps(), 2.0);
}

TEST_F(FrameCounterTest, SixtyTicksInASecondMeasureSixty) {
    VariableFrameCounter clock(1.0, &readFakeTicks);
    fakeTicks = 1000;
    ASSERT_TRUE(clock.tick());
    int measurements = 0;
    for (int i = 1; i <= 60; ++i) {
        fakeTicks = 1000 + (i * 1000) / 60;
        measurements += clock.tick() ? 1 : 0;
    }
    EXPECT_EQ(measurements, 1);
    EXPECT_EQ(clock.fps(), 60.0);
    EXPECT_EQ(clock.frameCount(), 60);
}

TEST_F(FrameCounterTest, NaNIntervalNeverMeasures) {
    VariableFrameCounter clock(std::numeric_limits<double>::quiet_NaN(), &readFakeTicks);
    for (std::uint32_t t : {0u, 1000u, 100000u}) {
        fakeTicks = t;
        EXPECT_FALSE(clock.tick());
    }
    EXPECT_EQ(clock.fps(), 0.0);
}

TEST_F(FrameCounterTest, ResetMovesOnlyTheOriginOfTime) {
    VariableFrameCounter clock(1.0, &readFakeTicks);
    fakeTicks = 600;
    clock.reset();
    EXPECT_EQ(clock.time(), 0.0);
    EXPECT_EQ(clock.frameCount(), -1);
    fakeTicks = 1000;
    // time counts from the reset, the rate window still from construction.
    EXPECT_TRUE(clock.tick());
    EXPECT_EQ(bits(clock.time()), bits(1000 * 0.001 - 600 * 0.001));
    EXPECT_EQ(clock.fps(), 1.0);
    EXPECT_EQ(bits(clock.dt()), bits(1.0 / 30));
}

// now() is what tick reads, through the virtual call.
class StoppedClock : public VariableFrameCounter {
  public:
    StoppedClock() : VariableFrameCounter(1.0, &readFakeTicks) {}
    double now() override { return std::numeric_limits<double>::quiet_NaN(); }
};

TEST_F(FrameCounterTest, TickReadsTimeThroughNow) {
    StoppedClock clock;
    EXPECT_FALSE(clock.tick());
    EXPECT_TRUE(std::isnan(clock.time()));
    EXPECT_EQ(clock.frameCount(), 0);
}

TEST_F(FrameCounterTest, FreshFixedClock) {
    FixedFrameCounter clock(50.0, &readFakeTicks, &fakeDelay);
    EXPECT_EQ(clock.fps(), 50.0);
    EXPECT_EQ(bits(clock.dt()), bits(1.0 / 50.0));
    EXPECT_EQ(clock.time(), 0.0);
    EXPECT_EQ(clock.frameCount(), -1);
}

TEST_F(FrameCounterTest, FixedClockSleepsTenMillisecondsShortOfTheFrame) {
    const struct {
        double rate;
        std::uint32_t start;  // the counter at construction
        std::uint32_t gap;    // ms from construction to the tick
        std::vector<std::uint32_t> sleeps;
    } cases[] = {
        {50.0, 0, 5, {5}},   // 20 - 5 - 10
        {50.0, 0, 9, {1}},   // 20 - 9 - 10
        {50.0, 0, 10, {}},   // nothing left: no sleep
        {50.0, 0, 25, {}},   // late: no sleep, no catching up
        {60.0, 0, 2, {4}},   // trunc(16.67 - 2 - 10) = 4, not 5
        {60.0, 0, 0, {6}},   // trunc(6.67)
        {25.0, 0, 0, {30}},  // 40 - 10
        // The seconds are doubles: 10.005 - 10.0 is a hair above 0.005, so the rest is a hair
        // below 5 ms and truncates to 4.
        {50.0, 10000, 5, {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " fps, " << c.start << " + " << c.gap);
        fakeTicks = c.start;
        sleeps.clear();
        FixedFrameCounter clock(c.rate, &readFakeTicks, &fakeDelay);
        fakeTicks += c.gap;
        clock.tick();
        EXPECT_EQ(sleeps, c.sleeps);
    }
}

TEST_F(FrameCounterTest, FixedClockCountsItsSleepInTheNextFrame) {
    FixedFrameCounter clock(50.0, &readFakeTicks, &fakeDelay);
    fakeTicks = 5;
    clock.tick();  // sleeps 5: the counter reads 10
    ASSERT_EQ(sleeps, std::vector<std::uint32_t>{5});
    // 5 ms after the sleep, 10 ms after the previous tick began: no time left to sleep.
    fakeTicks = 15;
    clock.tick();
    EXPECT_EQ(sleeps, std::vector<std::uint32_t>{5});
}

TEST_F(FrameCounterTest, FixedClockTimeIsTheSumOfItsSteps) {
    FixedFrameCounter clock(60.0, &readFakeTicks, &fakeDelay);
    const double step = 1.0 / 60.0;
    double expected = 0.0;
    std::vector<bool> results;
    for (int k = 1; k <= 100; ++k) {
        fakeTicks += 40;  // the wall clock plays no part
        results.push_back(clock.tick());
        expected += step;
        ASSERT_EQ(bits(clock.time()), bits(expected)) << k;
        ASSERT_EQ(clock.frameCount(), k - 1);
        ASSERT_EQ(bits(clock.dt()), bits(step));
        ASSERT_EQ(clock.fps(), 60.0);
    }
    EXPECT_TRUE(results[0]);
    for (std::size_t k = 1; k < results.size(); ++k) {
        EXPECT_FALSE(results[k]) << k;
    }
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(FrameCounterTest, ResetDoesNotChangeWhatTheFixedClockGives) {
    FixedFrameCounter clock(50.0, &readFakeTicks, &fakeDelay);
    fakeTicks = 7;
    clock.reset();
    fakeTicks = 12;
    EXPECT_TRUE(clock.tick());
    EXPECT_EQ(clock.time(), 1.0 / 50.0);
    // Elapsed still runs from construction: 20 - 12 - 10 < 0.
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(FrameCounterTest, FixedClockDoesNotSleepWhenTheCounterWraps) {
    fakeTicks = 0xFFFFFFF0u;
    FixedFrameCounter clock(50.0, &readFakeTicks, &fakeDelay);
    fakeTicks = 5;  // wrapped: elapsed is about -4.3 million seconds
    clock.tick();
    EXPECT_TRUE(sleeps.empty());
}

}  // namespace
