// The SDLApp constructor's decisions, each on its own; the constructor itself is tested under X
// in app_display_test.cpp.
#include "sdl/app.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>

#include "support/files.h"

namespace {

using sdl::GLAttribute;

// The two styles add their bits independently to 0x40000003: resizable adds 0x10 and full screen
// adds 0x80000000, so both together give 0xC0000013.
TEST(VideoModeFlags, CombineStyleWithTheFixedFlags) {
    const struct {
        bool fullscreen, resizable;
        Uint32 flags;
    } cases[] = {
        {false, false, 0x40000003u},
        {false, true, 0x40000013u},
        {true, false, 0xC0000003u},
        // Resizable is asked for even full screen.
        {true, true, 0xC0000013u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdl::videoModeFlags(c.fullscreen, c.resizable), c.flags)
            << c.fullscreen << c.resizable;
    }
}

// Pairs of integers compare with == and are printed by gtest when they differ, so a failed check
// shows the attributes and values.
std::vector<std::pair<int, int>> pairs(const std::vector<GLAttribute>& attributes) {
    std::vector<std::pair<int, int>> p;
    for (const GLAttribute& a : attributes) {
        p.emplace_back(a.attribute, a.value);
    }
    return p;
}

TEST(GLAttributes, SixWithoutMultisampling) {
    // Comparing vectors checks the order as well as the contents.
    const std::vector<std::pair<int, int>> expected = {
        {SDL_GL_RED_SIZE, 8},   {SDL_GL_GREEN_SIZE, 8},   {SDL_GL_BLUE_SIZE, 8},
        {SDL_GL_ALPHA_SIZE, 8}, {SDL_GL_DOUBLEBUFFER, 1}, {SDL_GL_SWAP_CONTROL, 1},
    };
    EXPECT_EQ(pairs(sdl::glAttributes(true, 0)), expected);
}

TEST(GLAttributes, SwapControlFollowsVsync) {
    std::vector<std::pair<int, int>> attributes = pairs(sdl::glAttributes(false, 0));
    // Stops the test before index 5 is read from a list that is too short.
    ASSERT_EQ(attributes.size(), 6u);
    EXPECT_EQ(attributes[5], (std::pair<int, int>(SDL_GL_SWAP_CONTROL, 0)));
}

TEST(GLAttributes, MultisamplingAddsSamplesThenBuffers) {
    // Levels 1 to 4 double the samples each time, from 2 to 16. Level 5 breaks the pattern: it is
    // accepted and its -1 is handed on as the sample count.
    const struct { int level, samples; } cases[] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, -1}};
    for (const auto& c : cases) {
        std::vector<std::pair<int, int>> attributes = pairs(sdl::glAttributes(true, c.level));
        ASSERT_EQ(attributes.size(), 8u) << c.level;
        EXPECT_EQ(attributes[6], (std::pair<int, int>(SDL_GL_MULTISAMPLESAMPLES, c.samples)));
        EXPECT_EQ(attributes[7], (std::pair<int, int>(SDL_GL_MULTISAMPLEBUFFERS, 1)));
    }
}

TEST(GLAttributes, LevelOutsideTheTableIsRefused) {
    // The accepted levels are 0 to 5, so -1 and 6 are the nearest values outside on either side.
    for (int level : {-1, 6, 100}) {
        EXPECT_THROW(sdl::glAttributes(true, level), sdl::SDLError) << level;
    }
}

// Other sizes that make no sense, such as -2 and 0, come back as they are; refusing them is left
// to the call that sets the video mode.
TEST(WindowDimension, OnlyMinusOneTakesTheDesktops) {
    EXPECT_EQ(sdl::windowDimension(-1, 1920), 1920);
    EXPECT_EQ(sdl::windowDimension(600, 1080), 600);
    EXPECT_EQ(sdl::windowDimension(-2, 1920), -2);
    EXPECT_EQ(sdl::windowDimension(0, 1920), 0);
}

// The clock is passed as a plain function with no state of its own, so the time it returns is kept
// at namespace scope for the tests to move.
std::uint32_t fakeTicks = 0;
std::uint32_t readFakeTicks() { return fakeTicks; }

TEST(MakeFrameCounter, PositiveRateGivesTheFixedClock) {
    std::unique_ptr<util::FrameCounter> clock = sdl::makeFrameCounter(60, &readFakeTicks);
    ASSERT_NE(dynamic_cast<util::FixedFrameCounter*>(clock.get()), nullptr);
    EXPECT_EQ(clock->fps(), 60.0);
    // Exact equality holds only if the step is worked out in double precision; 1.0f / 60 or a step
    // rounded to milliseconds would fail.
    EXPECT_EQ(clock->dt(), 1.0 / 60.0);
}

TEST(MakeFrameCounter, OtherwiseAVariableClockMeasuringOverOneSecond) {
    // Zero and negative rates are treated alike: both mean no fixed rate.
    for (int rate : {0, -5}) {
        // The previous pass leaves the time at 1000, so it is set back before the new counter is
        // made.
        fakeTicks = 0;
        std::unique_ptr<util::FrameCounter> clock = sdl::makeFrameCounter(rate, &readFakeTicks);
        ASSERT_NE(dynamic_cast<util::VariableFrameCounter*>(clock.get()), nullptr) << rate;
        // One millisecond short of a second no new measurement is due; at exactly 1000 it is, so
        // the limit itself counts as reached.
        fakeTicks = 999;
        EXPECT_FALSE(clock->tick());
        fakeTicks = 1000;
        EXPECT_TRUE(clock->tick());
    }
}

TEST(RequiredGLFeatures, VersionStepsUpToTheRequestedVersion) {
    using V = std::vector<std::string>;
    // Versions are written as major * 10 + minor. 11 lies below the first step, 1.2, so nothing is
    // required.
    EXPECT_EQ(sdl::requiredGLFeatures(11, ""), V{});
    EXPECT_EQ(sdl::requiredGLFeatures(12, ""), V{"GL_VERSION_1_2"});
    EXPECT_EQ(sdl::requiredGLFeatures(15, ""),
              (V{"GL_VERSION_1_2", "GL_VERSION_1_3", "GL_VERSION_1_4", "GL_VERSION_1_5"}));
    const V all = {"GL_VERSION_1_2", "GL_VERSION_1_3", "GL_VERSION_1_4",
                   "GL_VERSION_1_5", "GL_VERSION_2_0", "GL_VERSION_2_1"};
    EXPECT_EQ(sdl::requiredGLFeatures(21, ""), all);
    // The steps end at 2.1, so asking for 45 requires no more than asking for 21.
    EXPECT_EQ(sdl::requiredGLFeatures(45, ""), all);
}

TEST(RequiredGLFeatures, OnlyTheExtensionsTheDriverLists) {
    using V = std::vector<std::string>;
    // The second name begins with GL_EXT_framebuffer_object, so a plain substring search would
    // wrongly find that extension. GL_ARB_multitexture is a whole name but not one the library
    // asks about, so it is left out too.
    const std::string listed =
        "GL_ARB_multitexture GL_EXT_framebuffer_object_extra GL_EXT_texture_compression_s3tc "
        "GL_ARB_texture_float";
    // In the library's order, not the driver's; a longer name is not the extension.
    EXPECT_EQ(sdl::requiredGLFeatures(11, listed),
              (V{"GL_ARB_texture_float", "GL_EXT_texture_compression_s3tc"}));
    const std::string everything =
        "GL_EXT_texture_compression_dxt1 GL_EXT_framebuffer_object GL_ARB_pixel_buffer_object "
        "GL_EXT_texture_compression_s3tc GL_ARB_texture_float";
    // Version steps come first and the extensions follow in their fixed order, although the driver
    // lists them differently.
    EXPECT_EQ(sdl::requiredGLFeatures(12, everything),
              (V{"GL_VERSION_1_2", "GL_ARB_texture_float", "GL_ARB_pixel_buffer_object",
                 "GL_EXT_framebuffer_object", "GL_EXT_texture_compression_dxt1",
                 "GL_EXT_texture_compression_s3tc"}));
}

TEST(RequireGLFeatures, NamesTheFirstMissingFeature) {
    const std::vector<std::string> features = {"GL_VERSION_1_2", "GL_VERSION_1_5",
                                               "GL_EXT_framebuffer_object"};
    std::set<std::string> present = {"GL_VERSION_1_2", "GL_VERSION_1_5",
                                     "GL_EXT_framebuffer_object"};
    // The set is captured by reference, so the same function sees each later erase and insert.
    auto supported = [&present](const std::string& name) { return present.count(name) > 0; };
    EXPECT_NO_THROW(sdl::requireGLFeatures(features, supported));

    present.erase("GL_VERSION_1_5");
    // With two features missing, the error must name the one that comes first in the features
    // list, not in the set.
    present.erase("GL_EXT_framebuffer_object");
    try {
        sdl::requireGLFeatures(features, supported);
        FAIL() << "no error";
    } catch (const sdl::SDLError& e) {
        // A version step is reworded for the message, from GL_VERSION_1_5 to OpenGL 1.5, while an
        // extension keeps its full name, as the second case shows.
        EXPECT_STREQ(e.what(), "Unable to load the OpenGL 1.5 entry points");
    }
    // With the version back, the check gets past it and stops at the extension.
    present.insert("GL_VERSION_1_5");
    try {
        sdl::requireGLFeatures(features, supported);
        FAIL() << "no error";
    } catch (const sdl::SDLError& e) {
        EXPECT_STREQ(e.what(), "Unable to load the GL_EXT_framebuffer_object entry points");
    }
}

TEST(SDLApp, FailedVideoModeThrowsWithSDLsText) {
    // SDL's dummy video driver has no OpenGL, so the mode is refused without any display.
    support::InTempDir here;
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The overrides can be empty because the constructor throws before a main loop could call
    // them.
    struct App : sdl::SDLApp {
        App() : SDLApp(960, 89, false, false, "Zarvo", "", 0, 0, 15, true, 0) {}
        void draw(double) override {}
        void update(double, double) override {}
        void onKeyUp(int, int, std::uint16_t) override {}
        void onKeyDown(int, int, std::uint16_t) override {}
        void onMouseMove(int, int, int, int) override {}
        void onMouseDown(int) override {}
        void onMouseUp(int) override {}
        void onResize(int, int) override {}
        void onFrameRate(float) override {}
        void init() override {}
    };
    try {
        App app;
        FAIL() << "the window opened";
    } catch (const sdl::SDLError& e) {
        // SDL returns a pointer to its own buffer, which a later error would overwrite, so the
        // text is compared before SDL is called again.
        const char* sdlText = SDL_GetError();
        // An empty text would let the comparison below pass without showing that SDL's reason was
        // carried over.
        ASSERT_NE(std::string(sdlText), "");
        EXPECT_EQ(std::string(e.what()),
                  std::string("Unable to create screen surface : ") + sdlText);
    }
    // Nothing is undone: SDL stays up.
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // Both lines are there because SDL itself started successfully; only the video mode failed
    // afterwards.
    EXPECT_EQ(support::readFile("log.txt"), ">sdl.State.this()\r\n<sdl.State.this()\r\n");
}

}  // namespace
