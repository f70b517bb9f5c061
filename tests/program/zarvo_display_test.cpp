// The program class in the test process: its window and its hooks.
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/files.h"
#include "support/xvfb.h"
#include "zarvoprogram.h"

// After gtest: the X11 headers define None, Bool and the like.
#include <SDL_syswm.h>

#include "support/x11.h"

namespace {

// Shows the fields the tests read.
class OpenZarvo : public ZarvoProgram {
  public:
    using SDLApp::finished_;
    using SDLApp::frameCounter_;
    using SDLApp::height_;
    using SDLApp::sleep_;
    using SDLApp::width_;
};

class ZarvoProgramTest : public testing::Test {
  protected:
    void SetUp() override { support::requireDisplay(); }
    // A member is constructed before SetUp and destroyed after the test body has returned, so the
    // program under test is already gone when the directory is.
    support::InTempDir here_;
};

TEST_F(ZarvoProgramTest, OpensItsWindowWithTheFixedSettings) {
    // The old text is longer than the 38 bytes expected below, so a log opened without being
    // emptied first would leave a tail and fail the comparison.
    support::writeFile("log.txt", "left by an earlier run, longer than what follows\r\n");
    OpenZarvo program;
    SDL_Surface* screen = SDL_GetVideoSurface();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->w, 960);
    EXPECT_EQ(screen->h, 89);
    // Masking with three flags ignores whatever else SDL sets on the surface; the result equals
    // SDL_OPENGL only if full screen and resizable are both off.
    EXPECT_EQ(screen->flags & (SDL_OPENGL | SDL_FULLSCREEN | SDL_RESIZABLE),
              static_cast<Uint32>(SDL_OPENGL));
    EXPECT_EQ(program.width_, 960);
    EXPECT_EQ(program.height_, 89);
    EXPECT_EQ(program.sleep_, 0);
    EXPECT_FALSE(program.finished_);
    EXPECT_NE(dynamic_cast<util::VariableFrameCounter*>(program.frameCounter_.get()), nullptr);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_TRUE(glewIsSupported("GL_VERSION_1_5"));
    int samples = -1;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &samples);
    EXPECT_EQ(samples, 0);

    SDL_SysWMinfo info;
    // SDL reads this field before it fills the struct, so it has to be set before SDL_GetWMInfo.
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWMInfo(&info), 1);
    support::XConnection x(std::getenv("DISPLAY"));
    EXPECT_EQ(x.windowName(info.info.x11.wmwindow), "Zarvo");
    EXPECT_FALSE(x.icon(info.info.x11.wmwindow));

    const std::string log = support::readFile("log.txt");
    EXPECT_EQ(log, ">sdl.State.this()\r\n<sdl.State.this()\r\n");
    // Two lines of 17 characters, each with a two-byte line ending: 2 * 19 = 38.
    EXPECT_EQ(log.size(), 38u);
}

TEST_F(ZarvoProgramTest, OnlyReleasingEscapeEndsTheProgram) {
    OpenZarvo program;
    program.onKeyDown(SDLK_ESCAPE, 0, 27);
    program.onKeyUp(SDLK_a, 0, 'a');
    program.onKeyUp(SDLK_q, KMOD_LCTRL, 0);
    program.onMouseDown(1);
    program.onResize(10, 10);
    EXPECT_FALSE(program.finished_);
    // The shift modifier and the zero character show that the key symbol alone decides.
    program.onKeyUp(SDLK_ESCAPE, KMOD_LSHIFT, 0);
    EXPECT_TRUE(program.finished_);
}

TEST_F(ZarvoProgramTest, EscapeReleaseInTheQueueEndsTheRunAfterTheQueueDrains) {
    OpenZarvo program;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
    // SDL_PushEvent copies the event, so one variable serves for three; the symbol is still Escape
    // here.
    e.type = SDL_KEYUP;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_x;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
    program.run();
    EXPECT_TRUE(program.finished_);
    // Dispatched after the Escape release all the same; no frame was drawn.
    EXPECT_TRUE(sdl::SDL::instance().keyboard().isPressed(SDLK_x));
    // The count is -1 from construction until the first tick.
    EXPECT_EQ(program.frameCounter_->frameCount(), -1);
}

TEST_F(ZarvoProgramTest, DrawSwitchesOffDepthAlphaAndSmoothing) {
    OpenZarvo program;
    const GLenum capabilities[] = {GL_DEPTH_TEST, GL_ALPHA_TEST, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH,
                                   GL_POINT_SMOOTH};
    for (GLenum c : capabilities) {
        // These are off by default in a new context, so without switching them on first the test
        // would pass even if draw did nothing.
        glEnable(c);
    }
    program.draw(1.0);
    for (GLenum c : capabilities) {
        EXPECT_FALSE(glIsEnabled(c)) << c;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
