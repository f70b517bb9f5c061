#include "sdl/mutex.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "sdl/state.h"
#include "sdl/thread.h"

// SDL creates a mutex whenever memory allows, so its failures are provoked here: this test
// program puts its own SDL_CreateMutex, SDL_mutexP and SDL_mutexV in front of SDL's, passing each
// call on to the real SDL unless a failure is asked for.
namespace {
bool failCreate = false;
bool failLock = false;
bool failUnlock = false;

template <typename F>
F realSdl(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" SDL_mutex* SDL_CreateMutex(void) {
    static auto real = realSdl<SDL_mutex* (*)(void)>("SDL_CreateMutex");
    return failCreate ? nullptr : real();
}

extern "C" int SDL_mutexP(SDL_mutex* mutex) {
    static auto real = realSdl<int (*)(SDL_mutex*)>("SDL_mutexP");
    return failLock ? -1 : real(mutex);
}

extern "C" int SDL_mutexV(SDL_mutex* mutex) {
    static auto real = realSdl<int (*)(SDL_mutex*)>("SDL_mutexV");
    return failUnlock ? -1 : real(mutex);
}

namespace sdl {
namespace {

template <typename F>
void expectSDLError(F f, const std::string& message) {
    try {
        f();
        ADD_FAILURE() << "no SDLError";
    } catch (const SDLError& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

TEST(MutexTest, SerialisesTheThreadsThatLockIt) {
    struct Counter : Thread {
        Counter(Mutex& mutex, long& total) : mutex_(mutex), total_(total) {}
        int run() override {
            for (int i = 0; i < 20000; ++i) {
                mutex_.lock();
                // A read and a later write: unguarded, two threads would lose updates.
                long seen = total_;
                if (i % 1000 == 0) {
                    SDL_Delay(0);
                }
                total_ = seen + 1;
                mutex_.unlock();
            }
            return 0;
        }
        Mutex& mutex_;
        long& total_;
    };
    Mutex mutex;
    long total = 0;
    Counter a(mutex, total), b(mutex, total), c(mutex, total), d(mutex, total);
    SDL_Thread* handles[] = {a.start(), b.start(), c.start(), d.start()};
    for (SDL_Thread* h : handles) {
        ASSERT_NE(h, nullptr);
        SDL_WaitThread(h, nullptr);
    }
    EXPECT_EQ(total, 4 * 20000);
}

TEST(MutexTest, AFailureToCreateThrowsSDLError) {
    failCreate = true;
    expectSDLError([] { Mutex mutex; }, "Unable to create a SDL mutex");
    failCreate = false;
    Mutex works;  // and the next one is created again
}

TEST(MutexTest, LockAndUnlockFailuresThrowSDLError) {
    Mutex mutex;
    failLock = true;
    expectSDLError([&] { mutex.lock(); }, "Unable to lock the SDL mutex");
    failLock = false;
    mutex.lock();
    failUnlock = true;
    expectSDLError([&] { mutex.unlock(); }, "Unable to unlock the SDL mutex");
    failUnlock = false;
    mutex.unlock();
}

}  // namespace
}  // namespace sdl
