#pragma once

#include <SDL_mutex.h>

namespace sdl {

// Owns one SDL mutex. Failures throw SDLError.
class Mutex {
  public:
    // Throws SDLError "Unable to create a SDL mutex" when SDL can't create one.
    Mutex();
    ~Mutex();

    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock();
    void unlock();

  private:
    SDL_mutex* handle_;
};

}  // namespace sdl
