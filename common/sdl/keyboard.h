#pragma once

#include <array>

namespace sdl {

// Which keys are down, indexed by the SDL 1.2 key symbol; written by the event dispatch.
class SDLKeyboard {
  public:
    // SDLK_LAST: key symbols run from 0 to 322.
    static constexpr int KEY_COUNT = 323;

    SDLKeyboard() = default;
    virtual ~SDLKeyboard() = default;

    SDLKeyboard(const SDLKeyboard&) = delete;
    SDLKeyboard& operator=(const SDLKeyboard&) = delete;

    // A symbol outside 0 to 322 reads as up, and pressing or releasing it changes nothing.
    virtual bool isPressed(int key) const;
    virtual void press(int key);
    virtual void release(int key);

  private:
    std::array<bool, KEY_COUNT> keys_{};
};

}  // namespace sdl
