/*
 * Starts SDL's video part before asking for a 64 by 64 OpenGL mode, with SDL's error text on
 * failure.
 */
#include "support/testwindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "support/xvfb.h"

namespace testsupport {

void openTestWindow() {
    requireDisplay();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_NE(SDL_SetVideoMode(64, 64, 0, SDL_OPENGL), nullptr) << SDL_GetError();
}

}  // namespace testsupport
