#pragma once

#include <SDL_mutex.h>

#include <cstdint>

namespace sdl {

// Owns one SDL semaphore. Failures throw SDLError.
class Semaphore {
  public:
    // Throws SDLError "Unable to create a SDL semaphore" when SDL can't create one.
    explicit Semaphore(std::uint32_t initialValue);
    ~Semaphore();

    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Waits until the count is positive, then lowers it by one.
    void wait();
    // Raises the count by one, waking one waiter.
    void post();

  private:
    SDL_sem* handle_;
};

}  // namespace sdl
