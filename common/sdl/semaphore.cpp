/*
 * Wraps SDL's counting semaphore, turning each failure status into an SDLError.
 */
#include "sdl/semaphore.h"

#include "sdl/state.h"

namespace sdl {

Semaphore::Semaphore(std::uint32_t initialValue) : handle_(SDL_CreateSemaphore(initialValue)) {
    if (handle_ == nullptr) {
        throw SDLError("Unable to create a SDL semaphore");
    }
}

Semaphore::~Semaphore() { SDL_DestroySemaphore(handle_); }

// Blocks without a timeout: from an initial value of 2, two calls return at once and a third waits
// for post().
void Semaphore::wait() {
    if (SDL_SemWait(handle_) != 0) {
        throw SDLError("Unable to wait on the SDL semaphore");
    }
}

void Semaphore::post() {
    if (SDL_SemPost(handle_) != 0) {
        throw SDLError("Unable to post the SDL semaphore");
    }
}

}  // namespace sdl
