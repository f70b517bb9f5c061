/*
 * Wraps SDL's mutex calls, turning each failure status into an SDLError.
 */
#include "sdl/mutex.h"

#include "sdl/state.h"

namespace sdl {

// A throw here means the destructor never runs, so a live Mutex never holds a null handle.
Mutex::Mutex() : handle_(SDL_CreateMutex()) {
    if (handle_ == nullptr) {
        throw SDLError("Unable to create a SDL mutex");
    }
}

Mutex::~Mutex() { SDL_DestroyMutex(handle_); }

void Mutex::lock() {
    if (SDL_mutexP(handle_) != 0) {
        throw SDLError("Unable to lock the SDL mutex");
    }
}

void Mutex::unlock() {
    if (SDL_mutexV(handle_) != 0) {
        throw SDLError("Unable to unlock the SDL mutex");
    }
}

}  // namespace sdl
