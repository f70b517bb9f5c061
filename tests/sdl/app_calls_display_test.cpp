// The order and the arguments of the SDLApp constructor's calls to SDL. This executable defines
// the SDL functions below itself: each records its call and passes it on to SDL's own, so the
// window still opens for real.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/recordingapp.h"
#include "support/xvfb.h"

namespace {

// Each replacement adds its entry here before passing the call on, so entries stand in call order
// and a call that fails is still listed. The tests compare the whole list, which makes an extra or
// missing call a failure too.
std::vector<std::string> calls;

// F has to be the exact pointer type of the named function, because the cast from dlsym's void
// pointer checks nothing.
template <typename F>
F real(const char* name) {
    // RTLD_NEXT searches the libraries after this executable. Calling the function by its plain
    // name would reach the replacement again and recurse without end.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::string attributeName(SDL_GLattr a) {
    static const std::map<int, std::string> names = {
        {SDL_GL_RED_SIZE, "RED_SIZE"},
        {SDL_GL_GREEN_SIZE, "GREEN_SIZE"},
        {SDL_GL_BLUE_SIZE, "BLUE_SIZE"},
        {SDL_GL_ALPHA_SIZE, "ALPHA_SIZE"},
        {SDL_GL_DOUBLEBUFFER, "DOUBLEBUFFER"},
        {SDL_GL_SWAP_CONTROL, "SWAP_CONTROL"},
        {SDL_GL_MULTISAMPLESAMPLES, "MULTISAMPLESAMPLES"},
        {SDL_GL_MULTISAMPLEBUFFERS, "MULTISAMPLEBUFFERS"},
    };
    auto found = names.find(a);
    // An attribute outside the table is recorded by number, so an unexpected one still shows up in
    // the comparison instead of being lost.
    return found != names.end() ? found->second : std::to_string(a);
}

}  // namespace

// C linkage gives the replacement the same symbol name as SDL's function, which is what lets it
// take over the call. SDL_LoadBMP and SDL_SaveBMP are macros over this function, so reading and
// writing bitmaps is recorded here as well.
extern "C" SDL_RWops* SDL_RWFromFile(const char* file, const char* mode) {
    calls.push_back(std::string("SDL_RWFromFile ") + file + " " + mode);
    return real<SDL_RWops* (*)(const char*, const char*)>("SDL_RWFromFile")(file, mode);
}

extern "C" void SDL_WM_SetIcon(SDL_Surface* icon, Uint8* mask) {
    // Only the presence of a mask is recorded; its address would differ from run to run.
    calls.push_back(std::string("SDL_WM_SetIcon") + (mask == nullptr ? " no mask" : " mask"));
    real<void (*)(SDL_Surface*, Uint8*)>("SDL_WM_SetIcon")(icon, mask);
}

extern "C" int SDL_GL_SetAttribute(SDL_GLattr attribute, int value) {
    calls.push_back("SDL_GL_SetAttribute " + attributeName(attribute) + " " +
                    std::to_string(value));
    return real<int (*)(SDL_GLattr, int)>("SDL_GL_SetAttribute")(attribute, value);
}

// Sizes SDL cannot make are refused here, so a test can pass any size through.
extern "C" SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags) {
    // With 32-bit integers the longest text is 63 characters, so nothing is cut off.
    char call[128];
    std::snprintf(call, sizeof call, "SDL_SetVideoMode %d %d %d 0x%08X", width, height, bpp,
                  static_cast<unsigned>(flags));
    calls.push_back(call);
    // The refusal comes after the recording, so a test can still check the sizes that were asked
    // for. The text set here is what ends up in the SDLError.
    if (width <= 0 || height <= 0) {
        SDL_SetError("refused by the test");
        return nullptr;
    }
    return real<SDL_Surface* (*)(int, int, int, Uint32)>("SDL_SetVideoMode")(width, height, bpp,
                                                                             flags);
}

extern "C" int SDL_EnableUNICODE(int enable) {
    calls.push_back("SDL_EnableUNICODE " + std::to_string(enable));
    return real<int (*)(int)>("SDL_EnableUNICODE")(enable);
}

extern "C" void SDL_WM_SetCaption(const char* title, const char* icon) {
    calls.push_back(std::string("SDL_WM_SetCaption ") + title +
                    (icon == nullptr ? " no icon name" : " icon name"));
    real<void (*)(const char*, const char*)>("SDL_WM_SetCaption")(title, icon);
}

namespace {

using support::AppSettings;
using support::RecordingApp;
using Calls = std::vector<std::string>;

class SDLAppCallsTest : public testing::Test {
  protected:
    void SetUp() override {
        support::requireDisplay();
        // Started here, so the calls below are the constructor's only.
        sdl::SDL::instance();
        // SDL has to be running for this query, and no window may be open yet: until the first
        // SDL_SetVideoMode the format described is the desktop's.
        bpp_ = std::to_string(SDL_GetVideoInfo()->vfmt->BitsPerPixel);
        // Drops whatever was recorded while SDL started.
        calls.clear();
    }

    // Builds the full list for an app with the caption "Recording". Extra attributes go after the
    // six fixed ones and before the video mode, since SDL applies GL attributes only when the mode
    // is set.
    Calls expected(const std::string& videoMode, const Calls& extraAttributes = {},
                   const std::string& swapControl = "1") const {
        Calls c = {"SDL_GL_SetAttribute RED_SIZE 8",
                   "SDL_GL_SetAttribute GREEN_SIZE 8",
                   "SDL_GL_SetAttribute BLUE_SIZE 8",
                   "SDL_GL_SetAttribute ALPHA_SIZE 8",
                   "SDL_GL_SetAttribute DOUBLEBUFFER 1",
                   "SDL_GL_SetAttribute SWAP_CONTROL " + swapControl};
        c.insert(c.end(), extraAttributes.begin(), extraAttributes.end());
        c.push_back(videoMode);
        c.push_back("SDL_EnableUNICODE 1");
        c.push_back("SDL_WM_SetCaption Recording no icon name");
        return c;
    }

    support::InTempDir here_;
    std::string bpp_;
};

TEST_F(SDLAppCallsTest, AttributesThenTheModeAtTheDesktopsDepthThenUnicodeAndCaption) {
    RecordingApp app;
    // No icon file: no file is touched.
    EXPECT_EQ(calls, expected("SDL_SetVideoMode 320 200 " + bpp_ + " 0x40000003"));
}

TEST_F(SDLAppCallsTest, NoVsyncTurnsSwapControlOff) {
    AppSettings settings;
    settings.vsync = false;
    RecordingApp app(settings);
    EXPECT_EQ(calls, expected("SDL_SetVideoMode 320 200 " + bpp_ + " 0x40000003", {}, "0"));
}

TEST_F(SDLAppCallsTest, MultisamplingAddsSamplesThenBuffers) {
    AppSettings settings;
    settings.fsaa = 1;
    RecordingApp app(settings);
    EXPECT_EQ(calls, expected("SDL_SetVideoMode 320 200 " + bpp_ + " 0x40000003",
                              {"SDL_GL_SetAttribute MULTISAMPLESAMPLES 2",
                               "SDL_GL_SetAttribute MULTISAMPLEBUFFERS 1"}));
}

TEST_F(SDLAppCallsTest, IconComesBeforeAnyVideoMode) {
    SDL_Surface* image = SDL_CreateRGBSurface(0, 2, 2, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    ASSERT_EQ(SDL_SaveBMP(image, "icon.bmp"), 0);
    SDL_FreeSurface(image);
    // Saving the bitmap went through the replaced SDL_RWFromFile and left an entry that is not the
    // constructor's.
    calls.clear();
    AppSettings settings;
    settings.iconFile = "icon.bmp";
    RecordingApp app(settings);
    // SDL wants the icon set before the first SDL_SetVideoMode, so these two entries have to lead
    // the list.
    Calls c = {"SDL_RWFromFile icon.bmp rb", "SDL_WM_SetIcon no mask"};
    // Kept in a variable so that begin and end below belong to the same vector; two calls to
    // expected would give iterators into two different ones.
    const Calls rest = expected("SDL_SetVideoMode 320 200 " + bpp_ + " 0x40000003");
    c.insert(c.end(), rest.begin(), rest.end());
    EXPECT_EQ(calls, c);
}

TEST_F(SDLAppCallsTest, MissingIconIsTriedAndSkipped) {
    AppSettings settings;
    settings.iconFile = "no-such-icon.bmp";
    RecordingApp app(settings);
    // Opening the file fails, so SDL_WM_SetIcon is not reached and the rest of the list is the
    // same as without an icon.
    Calls c = {"SDL_RWFromFile no-such-icon.bmp rb"};
    const Calls rest = expected("SDL_SetVideoMode 320 200 " + bpp_ + " 0x40000003");
    c.insert(c.end(), rest.begin(), rest.end());
    EXPECT_EQ(calls, c);
}

TEST_F(SDLAppCallsTest, ResizableAndFullScreenFlags) {
    AppSettings settings;
    settings.resizable = true;
    settings.fullscreen = true;
    RecordingApp app(settings);
    // The six attributes fill indexes 0 to 5, so the video mode is at 6; the size is checked first
    // to keep the index in range.
    ASSERT_GE(calls.size(), 7u);
    EXPECT_EQ(calls[6], "SDL_SetVideoMode 320 200 " + bpp_ + " 0xC0000013");
}

TEST_F(SDLAppCallsTest, SizesOtherThanMinusOneArePassedOnUnchanged) {
    AppSettings settings;
    // Neither value is -1, so neither is replaced by the desktop's size, and the replacement above
    // refuses them before SDL sees them.
    settings.width = -2;
    settings.height = 0;
    try {
        RecordingApp app(settings);
        FAIL() << "the window opened";
    } catch (const sdl::SDLError& e) {
        EXPECT_STREQ(e.what(), "Unable to create screen surface : refused by the test");
    }
    // Six attributes and the refused mode: the exception leaves the constructor before the Unicode
    // and caption calls.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls.back(), "SDL_SetVideoMode -2 0 " + bpp_ + " 0x40000003");
}

}  // namespace
