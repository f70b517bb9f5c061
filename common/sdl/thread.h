#pragma once

#include <SDL_thread.h>

namespace sdl {

// Runs the object's virtual run() on a new SDL thread; run's result is the thread's exit status.
//
// The thread is started by start(), called once the object is fully constructed: a thread started
// from this class's own constructor could call run() before a subclass's constructor has
// finished, and so reach this class's run() or a half-built object. The object must stay alive
// until run() returns. Nothing here waits for the thread; a caller that wants the exit status
// waits with SDL_WaitThread on the handle that start() returns.
class Thread {
  public:
    Thread();
    virtual ~Thread() = default;

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // The thread's body. The default ends at once with status 0.
    virtual int run();

    // Starts the thread and returns SDL's handle for it, null when SDL could not create it.
    // Call it once.
    [[nodiscard]] SDL_Thread* start();

  private:
    static int SDLCALL threadFunction(void* data);

    SDL_Thread* handle_;
};

}  // namespace sdl
