#pragma once

#include <cstdint>
#include <limits>

namespace util {

// Where the clocks read SDL's millisecond tick counter and sleep. Tests hand in their own to
// drive time exactly; every clock of the system uses SDL_GetTicks and SDL_Delay.
using TickSource = std::uint32_t (*)();
using DelayFunction = void (*)(std::uint32_t milliseconds);

std::uint32_t sdlTicks();
void sdlDelay(std::uint32_t milliseconds);

// The frame clock the application shell ticks once per pass: the time in seconds, the length of
// the current frame and a frame rate.
class FrameCounter {
  public:
    virtual ~FrameCounter() = default;

    FrameCounter(const FrameCounter&) = delete;
    FrameCounter& operator=(const FrameCounter&) = delete;

    // The tick counter, read as unsigned, in seconds.
    virtual double now();
    virtual double fps() const;
    virtual double dt() const;
    virtual double time() const;
    // Advances one frame; true when there is a new frame-rate measurement.
    virtual bool tick() = 0;
    virtual int frameCount() const;
    // Restarts only the origin of time(); nothing else changes.
    virtual void reset();

  protected:
    explicit FrameCounter(TickSource ticks);

    double startTime_ = std::numeric_limits<double>::quiet_NaN();
    double time_ = 0.0;
    double fps_ = std::numeric_limits<double>::quiet_NaN();
    double dt_ = std::numeric_limits<double>::quiet_NaN();
    int frameCount_ = -1;

  private:
    TickSource ticks_;
};

// Follows the wall clock and measures the frame rate over a fixed interval.
class VariableFrameCounter : public FrameCounter {
  public:
    explicit VariableFrameCounter(double interval, TickSource ticks = &sdlTicks);

    // The first tick's dt is 1/30 whatever time has passed: the first frame has no predecessor.
    bool tick() override;

  private:
    int framesSinceRate_ = 0;
    double lastFrameTime_ = std::numeric_limits<double>::quiet_NaN();
    double interval_ = std::numeric_limits<double>::quiet_NaN();
    double lastRateTime_ = std::numeric_limits<double>::quiet_NaN();
    bool firstFrame_ = true;
};

// Advances by a fixed step per frame and sleeps to hold roughly that rate; reports its rate
// once, on the first tick.
class FixedFrameCounter : public FrameCounter {
  public:
    explicit FixedFrameCounter(double rate, TickSource ticks = &sdlTicks,
                               DelayFunction delay = &sdlDelay);

    bool tick() override;

  private:
    bool firstTick_ = true;
    double lastTime_ = std::numeric_limits<double>::quiet_NaN();
    DelayFunction delay_;
};

}  // namespace util
