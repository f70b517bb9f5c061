// The SDLApp constructor for real: a window with an OpenGL context on the X display.
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/files.h"
#include "support/recordingapp.h"
#include "support/xvfb.h"

// After gtest: the X11 headers define None, Bool and the like.
#include <SDL_syswm.h>

#include "support/x11.h"

namespace {

using support::AppSettings;
using support::RecordingApp;

class SDLAppTest : public testing::Test {
  protected:
    void SetUp() override { support::requireDisplay(); }

    // Gives a result only while an app's window is open, so call it after constructing the
    // RecordingApp.
    static Window wmWindow() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        // EXPECT and not ASSERT, because gtest's fatal assertions can be used only in functions
        // that return void.
        EXPECT_EQ(SDL_GetWMInfo(&info), 1);
        return info.info.x11.wmwindow;
    }

    // Reads what the current context really has, which can differ from what was requested, so a
    // window must be open.
    static int attribute(SDL_GLattr a) {
        // -1 is not a value the tests expect, so a query that leaves it untouched cannot pass for
        // a result.
        int value = -1;
        EXPECT_EQ(SDL_GL_GetAttribute(a, &value), 0) << a;
        return value;
    }

    support::InTempDir here_;
};

TEST_F(SDLAppTest, OpensTheWindowWithAnRGBA8DoubleBufferedContext) {
    AppSettings settings;
    settings.width = 960;
    settings.height = 89;
    settings.caption = "Zarvo";
    RecordingApp app(settings);

    SDL_Surface* screen = SDL_GetVideoSurface();
    ASSERT_NE(screen, nullptr);
    // SDL keeps a single display surface, so the app must hold that very pointer and not a copy.
    EXPECT_EQ(app.screen(), screen);
    EXPECT_EQ(screen->w, 960);
    EXPECT_EQ(screen->h, 89);
    EXPECT_NE(screen->flags & SDL_OPENGL, 0u);
    EXPECT_EQ(screen->flags & (SDL_FULLSCREEN | SDL_RESIZABLE), 0u);
    EXPECT_EQ(attribute(SDL_GL_RED_SIZE), 8);
    EXPECT_EQ(attribute(SDL_GL_GREEN_SIZE), 8);
    EXPECT_EQ(attribute(SDL_GL_BLUE_SIZE), 8);
    EXPECT_EQ(attribute(SDL_GL_ALPHA_SIZE), 8);
    EXPECT_EQ(attribute(SDL_GL_DOUBLEBUFFER), 1);
    EXPECT_EQ(attribute(SDL_GL_MULTISAMPLEBUFFERS), 0);
    // -1 asks for the current setting without changing it.
    EXPECT_EQ(SDL_EnableUNICODE(-1), 1);

    support::XConnection x(std::getenv("DISPLAY"));
    EXPECT_EQ(x.windowName(wmWindow()), "Zarvo");
    EXPECT_FALSE(x.icon(wmWindow()));

    EXPECT_EQ(app.width(), 960);
    EXPECT_EQ(app.height(), 89);
    EXPECT_FALSE(app.fullscreen());
    EXPECT_FALSE(app.resizableWindow());
    EXPECT_FALSE(app.finished());
    EXPECT_EQ(app.mouseX(), 0);
    EXPECT_EQ(app.mouseY(), 0);
    EXPECT_EQ(app.previousMouseX(), 0);
    EXPECT_EQ(app.previousMouseY(), 0);
    EXPECT_EQ(app.sleep(), 0);
    // A cast on the pointer gives null for another type, which is reported as a failed check; a
    // cast on the reference would throw.
    EXPECT_NE(dynamic_cast<util::VariableFrameCounter*>(&app.frameCounter()), nullptr);
    EXPECT_EQ(app.frameCounter().frameCount(), -1);
    EXPECT_TRUE(app.calls.empty());
}

TEST_F(SDLAppTest, EntryPointsUpToTheRequestedVersionAreThere) {
    RecordingApp app;
    EXPECT_TRUE(glewIsSupported("GL_VERSION_1_5"));
    // GLEW exposes these names as function pointers that stay null until it has loaded them. The
    // three cover different sources: OpenGL 1.5, OpenGL 1.2 and an extension.
    EXPECT_NE(glGenBuffers, nullptr);
    EXPECT_NE(glTexImage3D, nullptr);
    EXPECT_NE(glBindFramebufferEXT, nullptr);
    // Also shows that loading the entry points left no error behind for later code to trip over.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(support::readFile("log.txt"), ">sdl.State.this()\r\n<sdl.State.this()\r\n");
}

// The default settings require steps 1.2 to 1.5. With the driver reporting 1.4 the first three are
// met, so 1.5 is the one the error names.
TEST_F(SDLAppTest, MissingVersionStepIsAnErrorNamingIt) {
    // Mesa then reports OpenGL 1.4 and GLEW finds no 1.5 entry points.
    ::setenv("MESA_GL_VERSION_OVERRIDE", "1.4", 1);
    try {
        RecordingApp app;
        FAIL() << "the window opened";
    } catch (const sdl::SDLError& e) {
        EXPECT_STREQ(e.what(), "Unable to load the OpenGL 1.5 entry points");
    }
}

TEST_F(SDLAppTest, VersionStepsAboveTheRequestedOneAreNotRequired) {
    ::setenv("MESA_GL_VERSION_OVERRIDE", "1.4", 1);
    AppSettings settings;
    // 14 stands for OpenGL 1.4, so the required steps end at 1.4 and the absent 1.5 no longer
    // matters.
    settings.glVersion = 14;
    RecordingApp app(settings);
    EXPECT_TRUE(glewIsSupported("GL_VERSION_1_4"));
    EXPECT_FALSE(glewIsSupported("GL_VERSION_1_5"));
}

TEST_F(SDLAppTest, MinusOneTakesTheDesktopsSize) {
    // SDL has to be up before the desktop can be queried, and the query has to come before the app
    // opens its window.
    sdl::SDL::instance();
    const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
    // Copied now because the pointer leads to SDL's own structure, whose current size changes once
    // a video mode is set.
    const int desktopWidth = desktop->current_w;
    ASSERT_GT(desktopWidth, 0);
    AppSettings settings;
    // Only the width is -1, which shows that the two dimensions are resolved separately: the
    // height stays 60.
    settings.width = -1;
    settings.height = 60;
    RecordingApp app(settings);
    EXPECT_EQ(app.width(), desktopWidth);
    EXPECT_EQ(app.height(), 60);
    EXPECT_EQ(SDL_GetVideoSurface()->w, desktopWidth);
    EXPECT_EQ(SDL_GetVideoSurface()->h, 60);
}

TEST_F(SDLAppTest, ResizableWindow) {
    AppSettings settings;
    settings.resizable = true;
    RecordingApp app(settings);
    EXPECT_NE(SDL_GetVideoSurface()->flags & SDL_RESIZABLE, 0u);
    EXPECT_TRUE(app.resizableWindow());
    EXPECT_FALSE(app.fullscreen());
}

// SDL is still asked for both styles, but the app reports itself as resizable only when it is not
// full screen.
TEST_F(SDLAppTest, FullScreenIsNeverAResizableWindow) {
    AppSettings settings;
    settings.fullscreen = true;
    settings.resizable = true;
    RecordingApp app(settings);
    EXPECT_NE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN, 0u);
    EXPECT_TRUE(app.fullscreen());
    EXPECT_FALSE(app.resizableWindow());
}

TEST_F(SDLAppTest, IconMakesMagentaTransparent) {
    // 4 x 2 pixels: magenta on the left half, green on the right. Paletted: SDL 1.2 builds the
    // mask from the colour key for 1, 2 and 4 bytes per pixel, not for the 3 of a 24-bit file.
    SDL_Surface* image = SDL_CreateRGBSurface(0, 4, 2, 8, 0, 0, 0, 0);
    // Index 0 is magenta and index 1 is green; the fills below take these palette indexes, not
    // colours.
    SDL_Color colors[2] = {{255, 0, 255, 0}, {0, 255, 0, 0}};
    SDL_SetColors(image, colors, 0, 2);
    // The whole image becomes green first, then the left two columns are overwritten with magenta.
    SDL_FillRect(image, nullptr, 1);
    SDL_Rect left{0, 0, 2, 2};
    SDL_FillRect(image, &left, 0);
    ASSERT_EQ(SDL_SaveBMP(image, "icon.bmp"), 0);
    SDL_FreeSurface(image);

    AppSettings settings;
    settings.iconFile = here_.file("icon.bmp");
    RecordingApp app(settings);
    support::XConnection x(std::getenv("DISPLAY"));
    std::optional<support::XConnection::Icon> icon = x.icon(wmWindow());
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->width, 4u);
    ASSERT_EQ(icon->height, 2u);
    // One entry per pixel, row by row: in both rows the two magenta pixels are masked out and the
    // two green ones are kept.
    EXPECT_EQ(icon->mask, (std::vector<bool>{false, false, true, true, false, false, true, true}));
}

TEST_F(SDLAppTest, MissingOrUnreadableIconStillOpensTheWindow) {
    // The two files fail at different steps: the first cannot be opened, while this one opens but
    // lacks the signature of a bitmap.
    support::writeFile("not-a-bitmap.bmp", "GIF89a");
    for (const char* file : {"no-such-icon.bmp", "not-a-bitmap.bmp"}) {
        SCOPED_TRACE(file);
        AppSettings settings;
        settings.iconFile = file;
        RecordingApp app(settings);
        EXPECT_NE(SDL_GetVideoSurface(), nullptr);
        support::XConnection x(std::getenv("DISPLAY"));
        EXPECT_FALSE(x.icon(wmWindow()));
    }
}

TEST_F(SDLAppTest, MultisamplingLevelAsksForItsSampleCount) {
    // Mesa under Xvfb offers four-sample visuals.
    AppSettings settings;
    // The level is not the sample count: level 1 means 2 samples and level 2 means 4.
    settings.fsaa = 2;
    RecordingApp app(settings);
    EXPECT_EQ(attribute(SDL_GL_MULTISAMPLEBUFFERS), 1);
    EXPECT_EQ(attribute(SDL_GL_MULTISAMPLESAMPLES), 4);
}

TEST_F(SDLAppTest, PositiveFixedRateGivesTheFixedClock) {
    AppSettings settings;
    settings.fixedFps = 60;
    // Comes back unchanged below, so a fixed rate does not override the sleep setting.
    settings.sleep = 1000;
    RecordingApp app(settings);
    EXPECT_NE(dynamic_cast<util::FixedFrameCounter*>(&app.frameCounter()), nullptr);
    EXPECT_EQ(app.frameCounter().fps(), 60.0);
    EXPECT_EQ(app.sleep(), 1000);
}

}  // namespace
