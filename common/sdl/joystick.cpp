#include "sdl/joystick.h"

#include <algorithm>

namespace sdl {

namespace {

// SDL gives -1 for a device it could not open; the rest of the system needs a count >= 0.
std::size_t countOf(int sdlCount) { return static_cast<std::size_t>(std::max(sdlCount, 0)); }

}  // namespace

SDLJoystick::SDLJoystick(int index)
    : handle_(SDL_JoystickOpen(index)),
      index_(index),
      buttons_(countOf(SDL_JoystickNumButtons(handle_)), false),
      axes_(countOf(SDL_JoystickNumAxes(handle_)), 0.0f) {
    const char* sdlName = SDL_JoystickName(index);
    name_ = sdlName != nullptr ? sdlName : "";
}

SDLJoystick::~SDLJoystick() {
    // Asks by index, not by handle: SDL may already have closed and freed the handle. SDL's
    // question crashes while the joystick subsystem is down, and then SDL has closed every
    // device already.
    if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0 && SDL_JoystickOpened(index_) != 0) {
        SDL_JoystickClose(handle_);
    }
}

bool SDLJoystick::button(int i) const {
    return i >= 0 && i < numButtons() && buttons_[static_cast<std::size_t>(i)];
}

void SDLJoystick::setButton(int i, bool pressed) {
    if (i >= 0 && i < numButtons()) {
        buttons_[static_cast<std::size_t>(i)] = pressed;
    }
}

void SDLJoystick::setAxis(int i, float value) {
    if (i >= 0 && i < numAxes()) {
        axes_[static_cast<std::size_t>(i)] = value;
    }
}

float SDLJoystick::axis(int i) const {
    return i >= 0 && i < numAxes() ? axes_[static_cast<std::size_t>(i)] : 0.0f;
}

int SDLJoystick::numAxes() const { return static_cast<int>(axes_.size()); }

int SDLJoystick::numButtons() const { return static_cast<int>(buttons_.size()); }

std::string SDLJoystick::name() const { return name_; }

}  // namespace sdl
