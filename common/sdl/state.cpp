#include "sdl/state.h"

#include <cstdlib>

#include "util/logger.h"

namespace sdl {

namespace {

SDL* theSDL = nullptr;

// The environment variable in which a user names SDL's video driver.
const char VIDEO_DRIVER[] = "SDL_VIDEODRIVER";

void trace(const char* line) { util::Logger::instance().log(line); }

}  // namespace

SDL& SDL::instance() {
    if (theSDL == nullptr) {
        SDL* created = new SDL();
        theSDL = created;
    }
    return *theSDL;
}

SDL::SDL() {
    trace(">sdl.State.this()");
    // SDL is linked, so it is always available here.
    if (SDL_Init(0) != 0) {
        throw SDLError("Unable to initialize SDL");
    }
    initSubSystem(SDL_INIT_TIMER);
    initSubSystem(SDL_INIT_VIDEO);
    initSubSystem(SDL_INIT_JOYSTICK);
    const int count = SDL_NumJoysticks();
    joysticks_.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    for (std::size_t i = 0; i < joysticks_.size(); ++i) {
        joysticks_[i] = std::make_unique<SDLJoystick>(static_cast<int>(i));
    }
    keyboard_ = std::make_unique<SDLKeyboard>();
    // SDL_ALLEVENTS is a 32-bit mask; SDL_EventState takes the 8-bit type 0xFF for all types.
    SDL_EventState(0xFF, SDL_ENABLE);
    trace("<sdl.State.this()");
}

SDL::~SDL() {
    trace(">sdl.State.~this()");
    // Each joystick closes its device, which SDL_Quit would otherwise free under it.
    for (std::unique_ptr<SDLJoystick>& joystick : joysticks_) {
        joystick.reset();
    }
    joysticks_.clear();
    keyboard_.reset();
    trace("    SDL_Quit();");
    SDL_Quit();
    trace("<sdl.State.~this()");
}

SDLKeyboard& SDL::keyboard() { return *keyboard_; }

SDLJoystick& SDL::joystick(int index) {
    if (index < 0 || index >= numJoysticks()) {
        throw SDLError("No joystick with index " + std::to_string(index));
    }
    return *joysticks_[static_cast<std::size_t>(index)];
}

int SDL::numJoysticks() const { return static_cast<int>(joysticks_.size()); }

void SDL::initSubSystem(Uint32 flags) {
    if ((SDL_WasInit(SDL_INIT_EVERYTHING) & flags) != 0) {
        return;
    }
    // The OpenGL window can only come from the X11 video driver. Left to choose, SDL falls back
    // without a display to a text-mode driver that takes the terminal over (or ends the process
    // when TERM is unset), so unless the user has chosen a driver, X11 is asked for by name, for
    // the start only: the process's environment stays as the user set it.
    const bool chooseX11 = (flags & SDL_INIT_VIDEO) != 0 && std::getenv(VIDEO_DRIVER) == nullptr;
    if (chooseX11) {
        ::setenv(VIDEO_DRIVER, "x11", 1);
    }
    const int status = SDL_InitSubSystem(flags);
    if (chooseX11) {
        ::unsetenv(VIDEO_DRIVER);
    }
    if (status != 0) {
        throw SDLError("Unable to initialize SDL subsystem.");
    }
}

void SDL::quitSubSystem(Uint32 flags) { SDL_QuitSubSystem(flags); }

std::string SDL::keyName(int key) const {
    // SDL names every symbol outside its table alike; SDLK_LAST asks for that name without
    // forming an SDLKey out of the enumeration's range.
    const SDLKey sym = key >= 0 && key < SDLK_LAST ? static_cast<SDLKey>(key) : SDLK_LAST;
    const char* name = SDL_GetKeyName(sym);
    return name != nullptr ? name : "";
}

}  // namespace sdl
