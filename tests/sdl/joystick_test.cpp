#include "sdl/joystick.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// SDL's Linux joystick driver counts every existing path in SDL_JOYSTICK_DEVICE as a device.
// /dev/null opens as a real SDL joystick with SDL's default two axes and two buttons, named by
// its path, and never reports an event.
class SDLJoystickTest : public testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_JOYSTICK_DEVICE", "/dev/null", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        ASSERT_EQ(SDL_NumJoysticks(), 1);
    }
    void TearDown() override { SDL_Quit(); }
};

TEST_F(SDLJoystickTest, FreshJoystickHasSDLsCountsAllReleasedAndCentred) {
    sdl::SDLJoystick joystick(0);
    EXPECT_EQ(SDL_JoystickOpened(0), 1);
    EXPECT_EQ(joystick.numButtons(), 2);
    EXPECT_EQ(joystick.numAxes(), 2);
    for (int i = 0; i < joystick.numButtons(); ++i) {
        EXPECT_FALSE(joystick.button(i));
    }
    for (int i = 0; i < joystick.numAxes(); ++i) {
        // 0.0 itself, not NaN and not -0.0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(joystick.axis(i)), 0u);
    }
    EXPECT_EQ(joystick.name(), SDL_JoystickName(0));
    EXPECT_EQ(joystick.name(), "/dev/null");
}

TEST_F(SDLJoystickTest, StoresButtonsAndAxesAsLastWritten) {
    sdl::SDLJoystick joystick(0);
    joystick.setButton(1, true);
    joystick.setAxis(0, -1.0000305f);
    EXPECT_FALSE(joystick.button(0));
    EXPECT_TRUE(joystick.button(1));
    EXPECT_EQ(joystick.axis(0), -1.0000305f);
    EXPECT_EQ(joystick.axis(1), 0.0f);
    joystick.setButton(1, false);
    joystick.setAxis(0, 0.5f);
    EXPECT_FALSE(joystick.button(1));
    EXPECT_EQ(joystick.axis(0), 0.5f);
}

TEST_F(SDLJoystickTest, NumbersOutsideTheDeviceAreNotStored) {
    sdl::SDLJoystick joystick(0);
    joystick.setButton(2, true);
    joystick.setButton(-1, true);
    joystick.setAxis(2, 1.0f);
    EXPECT_FALSE(joystick.button(2));
    EXPECT_FALSE(joystick.button(-1));
    EXPECT_EQ(joystick.axis(2), 0.0f);
    EXPECT_FALSE(joystick.button(0));
    EXPECT_FALSE(joystick.button(1));
}

TEST_F(SDLJoystickTest, DestructorClosesTheDevice) {
    { sdl::SDLJoystick joystick(0); }
    EXPECT_EQ(SDL_JoystickOpened(0), 0);
}

TEST_F(SDLJoystickTest, DeviceSDLNoLongerReportsOpenedIsNotClosedAgain) {
    // A second close would free the handle twice (the sanitizer build sees it).
    auto joystick = std::make_unique<sdl::SDLJoystick>(0);
    // Opening again only takes a second reference to the object's device; two closes drop both,
    // and SDL frees the device.
    SDL_Joystick* handle = SDL_JoystickOpen(0);
    SDL_JoystickClose(handle);
    SDL_JoystickClose(handle);
    ASSERT_EQ(SDL_JoystickOpened(0), 0);
    joystick.reset();
    EXPECT_EQ(SDL_JoystickOpened(0), 0);
}

TEST_F(SDLJoystickTest, JoystickOutlivingTheSubsystemDoesNotTouchSDL) {
    auto joystick = std::make_unique<sdl::SDLJoystick>(0);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);  // closes and frees every device
    joystick.reset();
    SUCCEED();
}

TEST_F(SDLJoystickTest, IndexSDLCannotOpenGivesNoButtonsNoAxesAndNoName) {
    sdl::SDLJoystick joystick(3);
    EXPECT_EQ(joystick.numButtons(), 0);
    EXPECT_EQ(joystick.numAxes(), 0);
    EXPECT_EQ(joystick.name(), "");
    EXPECT_FALSE(joystick.button(0));
    EXPECT_EQ(joystick.axis(0), 0.0f);
}

}  // namespace
