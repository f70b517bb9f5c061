#include "util/framecounter.h"

#include <SDL.h>

namespace util {

namespace {

// A double to a 32-bit int by truncation toward zero. A value outside the int range (the tick
// counter wraps after 49 days) gives INT32_MIN, as the processor's own conversion does, and
// therefore no sleep.
std::int32_t truncateToInt32(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(v);
}

}  // namespace

std::uint32_t sdlTicks() { return SDL_GetTicks(); }

void sdlDelay(std::uint32_t milliseconds) { SDL_Delay(milliseconds); }

FrameCounter::FrameCounter(TickSource ticks) : ticks_(ticks) { reset(); }

double FrameCounter::now() { return static_cast<double>(ticks_()) * 0.001; }

double FrameCounter::fps() const { return fps_; }

double FrameCounter::dt() const { return dt_; }

double FrameCounter::time() const { return time_; }

int FrameCounter::frameCount() const { return frameCount_; }

void FrameCounter::reset() { startTime_ = now(); }

VariableFrameCounter::VariableFrameCounter(double interval, TickSource ticks)
    : FrameCounter(ticks) {
    reset();
    dt_ = 0.0;
    interval_ = interval;
    lastRateTime_ = lastFrameTime_ = startTime_;
    fps_ = 0.0;
    firstFrame_ = true;
}

bool VariableFrameCounter::tick() {
    ++framesSinceRate_;
    ++frameCount_;
    const double n = now();
    time_ = n - startTime_;
    const double e = n - lastRateTime_;
    if (firstFrame_) {
        dt_ = 1.0 / 30;
        firstFrame_ = false;
    } else {
        dt_ = n - lastFrameTime_;
    }
    lastFrameTime_ = n;
    // Written so that an unordered comparison (NaN) does not measure either.
    if (!(interval_ <= e)) {
        return false;
    }
    fps_ = framesSinceRate_ / e;
    framesSinceRate_ = 0;
    lastRateTime_ = n;
    return true;
}

FixedFrameCounter::FixedFrameCounter(double rate, TickSource ticks, DelayFunction delay)
    : FrameCounter(ticks), delay_(delay) {
    reset();
    firstTick_ = true;
    fps_ = rate;
    dt_ = 1.0 / rate;
    lastTime_ = startTime_;
}

bool FixedFrameCounter::tick() {
    const double n = now();
    const bool first = firstTick_;
    time_ = time_ + dt_;
    ++frameCount_;
    const double elapsed = n - lastTime_;
    firstTick_ = false;
    // 10 ms short of the rest of the frame.
    const std::int32_t w = truncateToInt32((dt_ - elapsed) * 1000 - 10);
    if (w > 0) {
        delay_(static_cast<std::uint32_t>(w));
    }
    // Read before the sleep, so the sleep counts in the next tick's elapsed time.
    lastTime_ = n;
    return first;
}

}  // namespace util
