// The explicit teardown of an SDL of the test's own (the process's singleton is never
// destroyed). This executable defines SDL_JoystickClose and SDL_Quit itself, recording each call
// before passing it on to SDL's own, so the order of the teardown shows.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "sdl/state.h"
#include "support/files.h"
#include "support/xvfb.h"

namespace {

std::vector<std::string> calls;

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" void SDL_JoystickClose(SDL_Joystick* joystick) {
    static const auto close = real<void (*)(SDL_Joystick*)>("SDL_JoystickClose");
    calls.push_back("SDL_JoystickClose");
    close(joystick);
}

extern "C" void SDL_Quit() {
    static const auto quit = real<void (*)()>("SDL_Quit");
    calls.push_back("SDL_Quit");
    quit();
}

namespace {

class TornDownSDL : public sdl::SDL {
  public:
    TornDownSDL() = default;
    ~TornDownSDL() override = default;
};

TEST(SDLTeardown, ClosesEveryJoystickThenQuitsSDLAndTracesIt) {
    support::requireDisplay();
    support::InTempDir here;
    support::writeFile("pad", "");
    ::setenv("SDL_JOYSTICK_DEVICE", ("/dev/null:" + here.file("pad")).c_str(), 1);
    auto sdl = std::make_unique<TornDownSDL>();
    ASSERT_EQ(sdl->numJoysticks(), 2);
    calls.clear();
    sdl.reset();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"SDL_JoystickClose", "SDL_JoystickClose", "SDL_Quit"}));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    EXPECT_EQ(support::readFile("log.txt"),
              ">sdl.State.this()\r\n<sdl.State.this()\r\n"
              ">sdl.State.~this()\r\n    SDL_Quit();\r\n<sdl.State.~this()\r\n");
}

}  // namespace
