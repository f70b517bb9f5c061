/*
 * Checks a table of up-or-down flags for key symbols 0 to 322, driven directly through press and
 * release with no SDL start-up or events. Each test builds its own keyboard, so no key state
 * carries over.
 */
#include "sdl/keyboard.h"

#include <gtest/gtest.h>

namespace {

TEST(SDLKeyboard, FreshKeyboardHasEveryKeyUp) {
    sdl::SDLKeyboard keyboard;
    for (int key = 0; key < 323; ++key) {
        EXPECT_FALSE(keyboard.isPressed(key)) << key;
    }
}

TEST(SDLKeyboard, KeysAreFlagsNotCounters) {
    sdl::SDLKeyboard keyboard;
    keyboard.press(27);
    EXPECT_TRUE(keyboard.isPressed(27));
    EXPECT_FALSE(keyboard.isPressed(26));
    EXPECT_FALSE(keyboard.isPressed(28));
    // A second press of a held key adds nothing, so the single release below must bring it up.
    keyboard.press(27);
    keyboard.release(27);
    EXPECT_FALSE(keyboard.isPressed(27));
    keyboard.release(27);
    EXPECT_FALSE(keyboard.isPressed(27));
}

TEST(SDLKeyboard, FirstAndLastSymbolsAreInTheTable) {
    sdl::SDLKeyboard keyboard;
    keyboard.press(0);
    keyboard.press(322);
    EXPECT_TRUE(keyboard.isPressed(0));
    EXPECT_TRUE(keyboard.isPressed(322));
    keyboard.release(0);
    EXPECT_FALSE(keyboard.isPressed(0));
    EXPECT_TRUE(keyboard.isPressed(322));
}

TEST(SDLKeyboard, SymbolsOutsideTheTableAreUpAndTouchNothing) {
    sdl::SDLKeyboard keyboard;
    // One below the table, one just past its end and one far beyond.
    for (int key : {-1, 323, 100000}) {
        keyboard.press(key);
        EXPECT_FALSE(keyboard.isPressed(key)) << key;
    }
    for (int key = 0; key < 323; ++key) {
        EXPECT_FALSE(keyboard.isPressed(key)) << key;
    }
}

}  // namespace
