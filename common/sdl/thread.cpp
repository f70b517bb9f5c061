/*
 * Hands the object to SDL as the untyped thread argument, so a static function can call its
 * virtual run().
 */
#include "sdl/thread.h"

namespace sdl {

Thread::Thread() : handle_(nullptr) {}

int Thread::run() { return 0; }

SDL_Thread* Thread::start() {
    handle_ = SDL_CreateThread(&Thread::threadFunction, this);
    return handle_;
}

int SDLCALL Thread::threadFunction(void* data) { return static_cast<Thread*>(data)->run(); }

}  // namespace sdl
