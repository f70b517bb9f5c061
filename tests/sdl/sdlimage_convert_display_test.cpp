// SDL_ConvertSurface is replaced here by a wrapper that records what it was asked for and can be
// made to fail, since no real file makes SDL fail a conversion short of running out of memory.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdl/sdlimage.h"
#include "sdl/state.h"
#include "support/imagefiles.h"
#include "util/image.h"

namespace {

bool failConversion = false;
int conversions = 0;
SDL_PixelFormat requestedFormat{};
Uint32 requestedFlags = 0xFFFFFFFF;

}  // namespace

extern "C" SDL_Surface* SDL_ConvertSurface(SDL_Surface* src, SDL_PixelFormat* fmt, Uint32 flags) {
    using Convert = SDL_Surface* (*)(SDL_Surface*, SDL_PixelFormat*, Uint32);
    static const auto real = reinterpret_cast<Convert>(dlsym(RTLD_NEXT, "SDL_ConvertSurface"));
    ++conversions;
    requestedFormat = *fmt;
    requestedFlags = flags;
    if (failConversion) {
        return nullptr;
    }
    return real(src, fmt, flags);
}

namespace {

using support::TempDir;
using support::writeFile;

const std::vector<uint32_t> PIXELS = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000,
                                      0xFFFFFFFF, 0xFF000000, 0xFF123456};

class SDLImageConversion : public ::testing::Test {
  protected:
    void SetUp() override {
        failConversion = false;
        conversions = 0;
    }
    void TearDown() override { failConversion = false; }
};

TEST_F(SDLImageConversion, AsksForTheRgbaLayoutWithNoFlags) {
    TempDir dir;
    writeFile(dir.file("six.bmp"), support::bmpFile(3, 2, PIXELS));
    sdl::SDLImage image(dir.file("six.bmp"));
    ASSERT_EQ(conversions, 1);
    const SDL_PixelFormat& f = requestedFormat;
    EXPECT_EQ(f.palette, nullptr);
    EXPECT_EQ(f.BitsPerPixel, 32);
    EXPECT_EQ(f.BytesPerPixel, 4);
    EXPECT_EQ(f.Rloss, 0);
    EXPECT_EQ(f.Gloss, 0);
    EXPECT_EQ(f.Bloss, 0);
    EXPECT_EQ(f.Aloss, 0);
    EXPECT_EQ(f.Rshift, 0);
    EXPECT_EQ(f.Gshift, 8);
    EXPECT_EQ(f.Bshift, 16);
    EXPECT_EQ(f.Ashift, 24);
    EXPECT_EQ(f.Rmask, 0x000000FFu);
    EXPECT_EQ(f.Gmask, 0x0000FF00u);
    EXPECT_EQ(f.Bmask, 0x00FF0000u);
    EXPECT_EQ(f.Amask, 0xFF000000u);
    EXPECT_EQ(f.colorkey, 0xFF000000u);
    EXPECT_EQ(f.alpha, 255);
    EXPECT_EQ(requestedFlags, 0u);
}

// A failed conversion names the file; the loaded surface stays held until the image goes (the
// sanitizer build would report it if it were lost).
TEST_F(SDLImageConversion, FailureKeepsTheLoadedSurface) {
    TempDir dir;
    const std::string name = dir.file("six-%s.bmp");
    writeFile(name, support::bmpFile(3, 2, PIXELS));
    failConversion = true;
    sdl::SDLImage image;
    try {
        image.load(name);
        FAIL() << "no error";
    } catch (const sdl::SDLError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannor convert " + name + " in proper RGBA format");
    }
    ASSERT_NE(image.surface(), nullptr);
    EXPECT_EQ(image.surface()->format->BitsPerPixel, 24);  // as the BMP holds it

    // The next load releases it first and succeeds once conversion works again.
    SDL_Surface* unconverted = image.surface();
    ++unconverted->refcount;
    failConversion = false;
    image.load(name);
    EXPECT_EQ(unconverted->refcount, 1);
    SDL_FreeSurface(unconverted);
    EXPECT_EQ(image.surface()->format->BitsPerPixel, 32);
}

TEST_F(SDLImageConversion, FailureReachesTheImageCaller) {
    TempDir dir;
    writeFile(dir.file("six.bmp"), support::bmpFile(3, 2, PIXELS));
    failConversion = true;
    EXPECT_THROW(util::Image{dir.file("six.bmp")}, sdl::SDLError);
}

}  // namespace
