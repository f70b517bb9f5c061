#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdl/state.h"
#include "util/framecounter.h"

namespace sdl {

// Multisample count by multisampling level; level 0 is off and never reads it, level 5's -1 is
// passed on to SDL unchanged.
extern const int FSAA[6];

// The decisions of the SDLApp constructor, kept apart so that each can be checked on its own.

// SDL_HWSURFACE | SDL_OPENGL | SDL_DOUBLEBUF, plus SDL_RESIZABLE when resizable (even full
// screen) and SDL_FULLSCREEN when full screen.
Uint32 videoModeFlags(bool fullscreen, bool resizable);

struct GLAttribute {
    SDL_GLattr attribute;
    int value;
};
// Colour sizes, double buffering and swap control, then the multisampling pair when fsaa is not
// 0; in the order they are set. Throws SDLError for a level outside the FSAA table.
std::vector<GLAttribute> glAttributes(bool vsync, int fsaa);

// Only -1 selects the desktop's size; every other value is passed on unchanged.
int windowDimension(int requested, int desktop);

// A fixed-rate clock for a positive rate, otherwise a variable clock measuring over 1 s.
[[nodiscard]] std::unique_ptr<util::FrameCounter> makeFrameCounter(
    int fixedFps, util::TickSource ticks = &util::sdlTicks);

// The OpenGL features whose entry points must be there, as GLEW names them: each version step
// from 1.2 up to glVersion (ten times major plus minor), then those of the library's extensions
// that the driver's extension string lists.
std::vector<std::string> requiredGLFeatures(int glVersion, const std::string& extensionString);

// Throws SDLError naming the first feature that isSupported rejects.
void requireGLFeatures(const std::vector<std::string>& features,
                       const std::function<bool(const std::string&)>& isSupported);

// The base of an interactive OpenGL application: the constructor opens the window with its
// OpenGL context, run() drives the main loop and hands every event to the hooks.
class SDLApp {
  public:
    SDLApp(int width, int height, bool fullscreen, bool resizable, const std::string& caption,
           const std::string& iconFile, int fsaa, int fixedFps, int glVersion, bool vsync,
           int sleep);
    // Releases the frame clock only: the window, the context and SDL stay until the process ends.
    virtual ~SDLApp();

    SDLApp(const SDLApp&) = delete;
    SDLApp& operator=(const SDLApp&) = delete;

    // The hooks, called on the thread that constructed the application.
    virtual void draw(double time) = 0;
    virtual void update(double time, double dt) = 0;
    virtual void onKeyUp(int key, int mod, std::uint16_t unicode) = 0;
    virtual void onKeyDown(int key, int mod, std::uint16_t unicode) = 0;
    virtual void onMouseMove(int x, int y, int dx, int dy) = 0;
    virtual void onMouseDown(int button) = 0;
    virtual void onMouseUp(int button) = 0;
    virtual void onResize(int width, int height) = 0;
    virtual void onFrameRate(float fps) = 0;
    virtual void init() = 0;

    // Calls init, resets the clock and runs passes until finished; finished is tested before
    // every pass, the first included.
    void run();
    // One pass. finished is tested once, after the events: a hook that sets it later in the
    // pass still sees the rest of the pass run.
    void frame(bool processEvents);
    // Dispatches every queued event, those behind a quit included.
    void pollEvents();

  protected:
    // The wait after each pass when sleep is positive; SDL_Delay.
    virtual void delay(std::uint32_t milliseconds);

    bool fullscreen_ = false;
    bool finished_ = false;
    bool resizableWindow_ = false;
    int width_ = 0;
    int height_ = 0;
    SDL& sdl_;
    SDL_Surface* screen_ = nullptr;
    std::unique_ptr<util::FrameCounter> frameCounter_;
    int mouseX_ = 0;
    int mouseY_ = 0;
    int previousMouseX_ = 0;
    int previousMouseY_ = 0;
    int sleep_ = 0;
};

}  // namespace sdl
