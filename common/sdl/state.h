#pragma once

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdl/joystick.h"
#include "sdl/keyboard.h"

namespace sdl {

// The SDL layer's exception; what() is its message.
class SDLError : public std::runtime_error {
  public:
    explicit SDLError(const std::string& message) : std::runtime_error(message) {}
};

// Brings SDL up once per process: timer, video and joystick subsystems, every joystick present
// opened, all event types enabled. Created on first use and never destroyed, so SDL_Quit is not
// reached by a normal run.
class SDL {
  public:
    // The singleton, stored only once its constructor has returned: after a failed start the
    // next call tries the whole start again.
    static SDL& instance();

    SDL(const SDL&) = delete;
    SDL& operator=(const SDL&) = delete;

    virtual SDLKeyboard& keyboard();
    // The joystick with this SDL device index; throws SDLError for an index that was not opened.
    virtual SDLJoystick& joystick(int index);
    virtual int numJoysticks() const;
    // Does nothing when any requested subsystem is already up, even if others are not.
    virtual void initSubSystem(Uint32 flags);
    virtual void quitSubSystem(Uint32 flags);
    // SDL's name for the key symbol, or "" when SDL has none.
    virtual std::string keyName(int key) const;

  protected:
    // Only instance() makes the process's SDL; the explicit teardown (the destructor) closes the
    // joysticks, drops the keyboard and shuts SDL down, tracing each step to the log.
    SDL();
    virtual ~SDL();

  private:
    std::unique_ptr<SDLKeyboard> keyboard_;
    std::vector<std::unique_ptr<SDLJoystick>> joysticks_;
};

}  // namespace sdl
