#include "sdl/thread.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace sdl {
namespace {

// Starts the thread and collects its exit status.
int runToEnd(Thread& thread) {
    SDL_Thread* handle = thread.start();
    EXPECT_NE(handle, nullptr);
    if (handle == nullptr) {
        return -1;
    }
    int status = -1;
    SDL_WaitThread(handle, &status);
    return status;
}

TEST(ThreadTest, TheDefaultRunEndsAtOnceWithStatusZero) {
    Thread thread;
    EXPECT_EQ(runToEnd(thread), 0);
}

// Its run reads what its constructor set: a start before construction ends would see the
// members half-built or call the base's run.
class Worker : public Thread {
  public:
    explicit Worker(std::string word) : word_(std::move(word)) {}

    int run() override {
        threadId = SDL_ThreadID();
        return static_cast<int>(word_.size());
    }

    std::atomic<Uint32> threadId{0};

  private:
    std::string word_;
};

TEST(ThreadTest, TheSubclassRunRunsOnTheNewThreadAndGivesTheExitStatus) {
    Worker worker("fourteen chars");
    EXPECT_EQ(runToEnd(worker), 14);
    EXPECT_NE(worker.threadId.load(), 0u);
    EXPECT_NE(worker.threadId.load(), SDL_ThreadID());
}

class Specialist : public Worker {
  public:
    Specialist() : Worker("unused"), status_(-7) {}
    int run() override { return status_; }

  private:
    int status_;
};

TEST(ThreadTest, TheMostDerivedRunIsTheOneThatRuns) {
    Specialist specialist;
    EXPECT_EQ(runToEnd(specialist), -7);
}

TEST(ThreadTest, SeveralThreadsRunAtOnce) {
    // Each thread waits until every one has started, so they must overlap in time.
    struct Gathering : Thread {
        Gathering(std::atomic<int>& started, int id) : started_(started), id_(id) {}
        int run() override {
            started_.fetch_add(1);
            while (started_.load() < 4) {
                SDL_Delay(1);
            }
            return id_;
        }
        std::atomic<int>& started_;
        int id_;
    };
    std::atomic<int> started{0};
    Gathering a(started, 1), b(started, 2), c(started, 3), d(started, 4);
    SDL_Thread* handles[] = {a.start(), b.start(), c.start(), d.start()};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(handles[i], nullptr);
        int status = 0;
        SDL_WaitThread(handles[i], &status);
        EXPECT_EQ(status, i + 1);
    }
}

}  // namespace
}  // namespace sdl
