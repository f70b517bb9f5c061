/*
 * Exercises the semaphore on one thread, across two threads and when its creation fails. The first
 * two tests prove their point largely by finishing, since a wait that is not let through would
 * hang the program. The last one depends on failCreate, which the replacement SDL_CreateSemaphore
 * reads at each call, so the flag has to be lowered again before another semaphore is made.
 */
#include "sdl/semaphore.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "sdl/state.h"
#include "sdl/thread.h"

// SDL creates a semaphore whenever memory allows; this test program puts its own
// SDL_CreateSemaphore in front of SDL's to provoke the failure, and passes every other call on.
namespace {
bool failCreate = false;
}

extern "C" SDL_sem* SDL_CreateSemaphore(Uint32 initialValue) {
    // RTLD_NEXT finds the definition after this one in the search order; a plain lookup could
    // return this function and recurse.
    static auto real =
        reinterpret_cast<SDL_sem* (*)(Uint32)>(::dlsym(RTLD_NEXT, "SDL_CreateSemaphore"));
    return failCreate ? nullptr : real(initialValue);
}

namespace sdl {
namespace {

TEST(SemaphoreTest, TheInitialCountLetsThatManyWaitsThrough) {
    Semaphore semaphore(2);
    semaphore.wait();
    semaphore.wait();
    semaphore.post();
    semaphore.wait();
}

TEST(SemaphoreTest, AWaitEndsWhenAnotherThreadPosts) {
    struct Poster : Thread {
        Poster(Semaphore& semaphore, std::atomic<bool>& posted)
            : semaphore_(semaphore), posted_(posted) {}
        int run() override {
            SDL_Delay(20);
            // Set before the post, so the waiter that the post releases must find it true.
            posted_ = true;
            semaphore_.post();
            return 0;
        }
        Semaphore& semaphore_;
        std::atomic<bool>& posted_;
    };
    Semaphore semaphore(0);
    std::atomic<bool> posted{false};
    Poster poster(semaphore, posted);
    SDL_Thread* handle = poster.start();
    ASSERT_NE(handle, nullptr);
    semaphore.wait();
    EXPECT_TRUE(posted.load());
    SDL_WaitThread(handle, nullptr);
}

TEST(SemaphoreTest, AFailureToCreateThrowsSDLError) {
    failCreate = true;
    try {
        Semaphore semaphore(1);
        ADD_FAILURE() << "no SDLError";
    } catch (const SDLError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to create a SDL semaphore");
    }
    failCreate = false;
}

}  // namespace
}  // namespace sdl
