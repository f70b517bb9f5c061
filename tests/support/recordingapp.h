#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sdl/app.h"

namespace support {

// The SDLApp constructor's eleven arguments, defaulting to a small plain window.
struct AppSettings {
    int width = 320;
    int height = 200;
    bool fullscreen = false;
    bool resizable = false;
    std::string caption = "Recording";
    std::string iconFile;
    int fsaa = 0;
    int fixedFps = 0;
    int glVersion = 15;
    bool vsync = true;
    int sleep = 0;
};

// An application that records every hook call, with its arguments and the state the hook sees,
// in calls; the waits of the main loop are recorded as "delay 5" instead of slept. onCall runs
// after each record, so a test can end the loop at a chosen point.
class RecordingApp : public sdl::SDLApp {
  public:
    explicit RecordingApp(const AppSettings& settings = AppSettings());

    std::vector<std::string> calls;
    std::function<void(RecordingApp&, const std::string& hook)> onCall;

    void draw(double time) override;
    void update(double time, double dt) override;
    void onKeyUp(int key, int mod, std::uint16_t unicode) override;
    void onKeyDown(int key, int mod, std::uint16_t unicode) override;
    void onMouseMove(int x, int y, int dx, int dy) override;
    void onMouseDown(int button) override;
    void onMouseUp(int button) override;
    void onResize(int width, int height) override;
    void onFrameRate(float fps) override;
    void init() override;

    // The fields, for the tests to read and set.
    bool fullscreen() const { return fullscreen_; }
    bool finished() const { return finished_; }
    void setFinished() { finished_ = true; }
    bool resizableWindow() const { return resizableWindow_; }
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Surface* screen() const { return screen_; }
    util::FrameCounter& frameCounter() const { return *frameCounter_; }
    int mouseX() const { return mouseX_; }
    int mouseY() const { return mouseY_; }
    int previousMouseX() const { return previousMouseX_; }
    int previousMouseY() const { return previousMouseY_; }
    int sleep() const { return sleep_; }

  protected:
    void delay(std::uint32_t milliseconds) override;

  private:
    void record(const std::string& hook, const std::string& call);
};

// A double in full, so recorded times compare exactly.
std::string exact(double v);

}  // namespace support
