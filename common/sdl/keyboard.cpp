/*
 * Keeps a table of pressed keys and guards each access with one range check.
 */
#include "sdl/keyboard.h"

namespace sdl {

namespace {

// Both ends matter: -1 and 323 fail, and 322 is the last slot.
bool inTable(int key) { return key >= 0 && key < SDLKeyboard::KEY_COUNT; }

}  // namespace

bool SDLKeyboard::isPressed(int key) const { return inTable(key) && keys_[key]; }

void SDLKeyboard::press(int key) {
    if (inTable(key)) {
        keys_[key] = true;
    }
}

void SDLKeyboard::release(int key) {
    if (inTable(key)) {
        keys_[key] = false;
    }
}

}  // namespace sdl
