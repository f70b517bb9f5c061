#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sdl/state.h"
#include "support/files.h"
#include "support/xvfb.h"

namespace {

using support::InTempDir;
using support::readFile;

const char STARTED[] = ">sdl.State.this()\r\n<sdl.State.this()\r\n";

class SDLStateTest : public testing::Test {
  protected:
    void SetUp() override { support::requireDisplay(); }
    InTempDir here_;
};

TEST_F(SDLStateTest, FirstUseStartsSDLAndTracesIt) {
    sdl::SDL& sdl = sdl::SDL::instance();
    EXPECT_EQ(readFile("log.txt"), STARTED);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING),
              static_cast<Uint32>(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK));
    // Every event type is delivered, even those SDL leaves off by default.
    for (Uint8 type : {SDL_SYSWMEVENT, SDL_KEYDOWN, SDL_VIDEORESIZE, SDL_USEREVENT}) {
        EXPECT_EQ(SDL_EventState(type, SDL_QUERY), SDL_ENABLE) << int(type);
    }
    EXPECT_EQ(&sdl::SDL::instance(), &sdl);
    // The second use neither starts SDL again nor writes to the log.
    EXPECT_EQ(readFile("log.txt"), STARTED);
}

TEST_F(SDLStateTest, NoJoystickAttachedGivesNone) {
    ::unsetenv("SDL_JOYSTICK_DEVICE");
    EXPECT_EQ(sdl::SDL::instance().numJoysticks(), 0);
}

TEST_F(SDLStateTest, OpensEveryJoystickPresentUnderItsIndex) {
    // SDL's Linux driver counts each existing path of SDL_JOYSTICK_DEVICE as a device, with
    // two axes and two buttons when the device answers none of its questions.
    support::writeFile("pad", "");
    const std::string pad = here_.file("pad");
    ::setenv("SDL_JOYSTICK_DEVICE", ("/dev/null:" + pad).c_str(), 1);
    sdl::SDL& sdl = sdl::SDL::instance();
    ASSERT_EQ(sdl.numJoysticks(), 2);
    EXPECT_EQ(sdl.joystick(0).name(), "/dev/null");
    EXPECT_EQ(sdl.joystick(1).name(), pad);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(SDL_JoystickOpened(i), 1) << i;
        EXPECT_EQ(sdl.joystick(i).numAxes(), 2);
        EXPECT_EQ(sdl.joystick(i).numButtons(), 2);
    }
    EXPECT_THROW(sdl.joystick(2), sdl::SDLError);
    EXPECT_THROW(sdl.joystick(-1), sdl::SDLError);
}

TEST_F(SDLStateTest, KeyboardStartsWithEveryKeyUp) {
    sdl::SDLKeyboard& keyboard = sdl::SDL::instance().keyboard();
    for (int key = 0; key < 323; ++key) {
        EXPECT_FALSE(keyboard.isPressed(key));
    }
    EXPECT_EQ(&sdl::SDL::instance().keyboard(), &keyboard);
}

TEST_F(SDLStateTest, KeyNamesAreSDLs) {
    sdl::SDL& sdl = sdl::SDL::instance();
    EXPECT_EQ(sdl.keyName(SDLK_ESCAPE), "escape");
    EXPECT_EQ(sdl.keyName(SDLK_a), "a");
    EXPECT_EQ(sdl.keyName(SDLK_UP), "up");
    // SDL 1.2 names every key it has no name for alike, and never gives none.
    EXPECT_EQ(sdl.keyName(0), SDL_GetKeyName(SDLK_UNKNOWN));
    EXPECT_EQ(sdl.keyName(-1), SDL_GetKeyName(SDLK_UNKNOWN));
    EXPECT_EQ(sdl.keyName(5000), SDL_GetKeyName(SDLK_UNKNOWN));
}

TEST_F(SDLStateTest, InitSubSystemDoesNothingWhenAnyRequestedSubsystemIsUp) {
    sdl::SDL& sdl = sdl::SDL::instance();
    sdl.quitSubSystem(SDL_INIT_VIDEO);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // The timer is up: that one bit is enough to do nothing, and video stays down.
    sdl.initSubSystem(SDL_INIT_TIMER | SDL_INIT_VIDEO);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    sdl.initSubSystem(SDL_INIT_VIDEO);
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_NO_THROW(sdl.initSubSystem(SDL_INIT_JOYSTICK));
    // The states stay as they are.
    sdl.quitSubSystem(SDL_INIT_JOYSTICK);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    EXPECT_FALSE(sdl.keyboard().isPressed(0));
}

TEST_F(SDLStateTest, FailedSubsystemThrowsWithoutSDLsText) {
    sdl::SDL& sdl = sdl::SDL::instance();
    sdl.quitSubSystem(SDL_INIT_VIDEO);
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    try {
        sdl.initSubSystem(SDL_INIT_VIDEO);
        FAIL() << "no error";
    } catch (const sdl::SDLError& e) {
        EXPECT_STREQ(e.what(), "Unable to initialize SDL subsystem.");
    }
}

TEST_F(SDLStateTest, FailedStartLeavesTheSingletonUnsetAndTheNextUseTriesAgain) {
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    try {
        sdl::SDL::instance();
        FAIL() << "SDL started";
    } catch (const sdl::SDLError& e) {
        EXPECT_STREQ(e.what(), "Unable to initialize SDL subsystem.");
    }
    EXPECT_EQ(readFile("log.txt"), ">sdl.State.this()\r\n");
    ::unsetenv("SDL_VIDEODRIVER");
    sdl::SDL& sdl = sdl::SDL::instance();
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(&sdl::SDL::instance(), &sdl);
    EXPECT_EQ(readFile("log.txt"), std::string(">sdl.State.this()\r\n") + STARTED);
}

std::string videoDriverName() {
    char name[32] = {};
    return SDL_VideoDriverName(name, sizeof name) != nullptr ? name : "";
}

// Video starts on X11 unless SDL_VIDEODRIVER names a driver, and the variable is left as it was.
TEST_F(SDLStateTest, VideoStartsOnX11UnlessTheUserNamesADriver) {
    ::unsetenv("SDL_VIDEODRIVER");
    sdl::SDL& sdl = sdl::SDL::instance();
    EXPECT_EQ(videoDriverName(), "x11");
    EXPECT_EQ(std::getenv("SDL_VIDEODRIVER"), nullptr);

    sdl.quitSubSystem(SDL_INIT_VIDEO);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    sdl.initSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(videoDriverName(), "dummy");
    EXPECT_STREQ(std::getenv("SDL_VIDEODRIVER"), "dummy");

    sdl.quitSubSystem(SDL_INIT_VIDEO);
    ::unsetenv("SDL_VIDEODRIVER");
    sdl.initSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(videoDriverName(), "x11");
    EXPECT_EQ(std::getenv("SDL_VIDEODRIVER"), nullptr);
}

// Without a display the start fails, instead of falling back to a driver without OpenGL.
TEST_F(SDLStateTest, WithoutADisplayTheStartFails) {
    ::unsetenv("DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    ::setenv("TERM", "xterm", 1);
    try {
        sdl::SDL::instance();
        FAIL() << "SDL started on " << videoDriverName();
    } catch (const sdl::SDLError& e) {
        EXPECT_STREQ(e.what(), "Unable to initialize SDL subsystem.");
    }
    EXPECT_EQ(std::getenv("SDL_VIDEODRIVER"), nullptr);
    EXPECT_EQ(readFile("log.txt"), ">sdl.State.this()\r\n");
}

}  // namespace
