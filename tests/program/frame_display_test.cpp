// One frame of the program as the window shows it: every one of the 85,440 pixels has the
// snapped colour of its point, row 0 at the bottom. The window is alone on an Xvfb of the
// test's own, so nothing else covers it.
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "support/files.h"
#include "support/xvfb.h"
#include "zarvoprogram.h"

// After gtest: the X11 headers define None, Bool and the like.
#include <SDL_syswm.h>

#include "support/x11.h"

namespace {

using util::geometry::vec3;

// The two colours in the window's 8 bits per channel: orange (1, 0.3f, 0), blue (0, 0, 1).
// Mesa's software renderer stores 0.3f (255 * 0.3f = 76.500003) as 76.
const std::uint32_t ORANGE_PIXEL = 0xFF4C00;
const std::uint32_t BLUE_PIXEL = 0x0000FF;

class FrameTest : public testing::TestWithParam<float> {};

TEST_P(FrameTest, EveryPixelHasTheSnappedColourOfItsPoint) {
    support::Xvfb xvfb;
    xvfb.use();
    support::InTempDir here;
    ZarvoProgram program;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWMInfo(&info), 1);
    support::XConnection x(xvfb.display());

    // Something else first, so every pixel of the frame must be drawn over it.
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapBuffers();
    const float t = GetParam();
    program.draw(t);
    glFinish();
    // Everything SDL's connection sent, the swapped picture included, has reached the server.
    info.info.x11.lock_func();
    XSync(info.info.x11.display, False);
    info.info.x11.unlock_func();
    const std::vector<std::uint32_t> shown =
        x.windowImage(info.info.x11.window, ZARVO_COLUMNS, ZARVO_ROWS);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(ZARVO_COLUMNS * ZARVO_ROWS));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    int orange = 0;
    int wrong = 0;
    for (int i = 0; i < ZARVO_ROWS; ++i) {
        const float y = rowCoordinate(i).argument;
        for (int j = 0; j < ZARVO_COLUMNS; ++j) {
            const vec3<float> col = snapColor(fractalColor(columnCoordinate(j).argument, y, t));
            const bool isOrange = col.x == 1.0f;
            orange += isOrange ? 1 : 0;
            // Row 0 of the picture is the window's bottom row.
            const std::uint32_t actual =
                shown[static_cast<std::size_t>((ZARVO_ROWS - 1 - i) * ZARVO_COLUMNS + j)];
            if (actual != (isOrange ? ORANGE_PIXEL : BLUE_PIXEL) && ++wrong <= 10) {
                char text[16];
                std::snprintf(text, sizeof text, "%06X", actual);
                ADD_FAILURE() << "point (" << j << ", " << i << ") is " << text << ", not "
                              << (isOrange ? "orange" : "blue");
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // Both colours are in the picture, so the comparison says something about each.
    EXPECT_GT(orange, 1000);
    EXPECT_GT(ZARVO_COLUMNS * ZARVO_ROWS - orange, 1000);
}

// Phase A (cos(t/6) >= 0) and phase B.
INSTANTIATE_TEST_SUITE_P(Times, FrameTest, testing::Values(2.5f, 12.0f));

}  // namespace
