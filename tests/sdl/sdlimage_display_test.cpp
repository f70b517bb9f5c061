#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "sdl/sdlimage.h"
#include "sdl/state.h"
#include "support/imagefiles.h"

namespace {

using support::ScratchDir;
using support::writeFile;

// Top row red, green, blue; bottom row half-transparent white, black, a mixed colour.
const std::vector<uint32_t> PIXELS = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000,
                                      0x80FFFFFF, 0xFF000000, 0x40123456};

std::vector<uint32_t> surfaceWords(const SDL_Surface* surface) {
    std::vector<uint32_t> words(static_cast<std::size_t>(surface->w) * surface->h);
    std::memcpy(words.data(), surface->pixels, words.size() * sizeof(uint32_t));
    return words;
}

TEST(SDLImage, WithoutFileNameHoldsNoSurface) {
    sdl::SDLImage image;
    EXPECT_EQ(image.surface(), nullptr);
}

TEST(SDLImage, ConvertsToRgbaWordsWithRedInTheLowestByte) {
    ScratchDir dir;
    writeFile(dir.file("six.png"), support::pngFile(3, 2, PIXELS));
    sdl::SDLImage image(dir.file("six.png"));
    const SDL_Surface* surface = image.surface();
    ASSERT_NE(surface, nullptr);
    const SDL_PixelFormat* f = surface->format;
    EXPECT_EQ(f->palette, nullptr);
    EXPECT_EQ(f->BitsPerPixel, 32);
    EXPECT_EQ(f->BytesPerPixel, 4);
    EXPECT_EQ(f->Rmask, 0x000000FFu);
    EXPECT_EQ(f->Gmask, 0x0000FF00u);
    EXPECT_EQ(f->Bmask, 0x00FF0000u);
    EXPECT_EQ(f->Amask, 0xFF000000u);
    EXPECT_EQ(f->Rshift, 0);
    EXPECT_EQ(f->Gshift, 8);
    EXPECT_EQ(f->Bshift, 16);
    EXPECT_EQ(f->Ashift, 24);
    EXPECT_EQ(f->Rloss + f->Gloss + f->Bloss + f->Aloss, 0);
    EXPECT_EQ(surface->w, 3);
    EXPECT_EQ(surface->h, 2);
    EXPECT_EQ(surface->pitch, 3 * 4);
    EXPECT_FALSE(SDL_MUSTLOCK(surface));
    EXPECT_EQ(surfaceWords(surface), PIXELS);
    // In memory a pixel is red, green, blue, alpha.
    const auto* bytes = static_cast<const uint8_t*>(surface->pixels);
    EXPECT_EQ(std::vector<uint8_t>(bytes + 20, bytes + 24),
              (std::vector<uint8_t>{0x56, 0x34, 0x12, 0x40}));
}

TEST(SDLImage, ConstructorWithFileNameLoadsOrThrows) {
    ScratchDir dir;
    writeFile(dir.file("six.bmp"), support::bmpFile(3, 2, PIXELS));
    sdl::SDLImage image(dir.file("six.bmp"));
    ASSERT_NE(image.surface(), nullptr);
    EXPECT_EQ(image.surface()->format->Amask, 0xFF000000u);
    EXPECT_THROW(sdl::SDLImage(dir.file("absent.bmp")), sdl::SDLError);
}

struct BadFile {
    const char* what;
    const char* name;
    std::vector<uint8_t> bytes;
    // What stands under the name: a file of these bytes, nothing, or a directory.
    enum { BYTES, ABSENT, DIRECTORY } kind = BYTES;
};

// Files SDL_image cannot read: each is "Unable to load image" with the file name, no surface.
TEST(SDLImage, UnreadableFilesAreErrors) {
    ScratchDir dir;
    const std::vector<uint8_t> png = support::pngFile(3, 2, PIXELS);
    std::vector<uint8_t> truncated(png.begin(), png.begin() + 60);
    std::vector<uint8_t> badChecksum = png;
    badChecksum[29] ^= 0xFF;  // the IHDR chunk's CRC
    const BadFile cases[] = {
        {"missing file, its name with printf directives", "absent-%s%n.png", {}, BadFile::ABSENT},
        {"directory", "folder.png", {}, BadFile::DIRECTORY},
        {"empty file", "empty.png", {}},
        {"PNG cut in its image data", "cut.png", truncated},
        {"PNG whose header fails its checksum", "crc.png", badChecksum},
        {"text under an image extension",
         "text.bmp",
         {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'g'}},
        {"TGA under a PNG name (TGA is found by its extension only)", "tga.png",
         support::tgaFile(3, 2, PIXELS)},
        {"BMP declaring 20000 pixels across", "wide.bmp", support::bmpFile(20000, 2, {})},
        {"BMP declaring a negative width", "negative.bmp", support::bmpFile(-3, 2, {})},
        {"BMP declaring a height of -2^31", "intmin.bmp",
         support::bmpFile(3, std::numeric_limits<int32_t>::min(), {})},
        {"BMP declaring more rows than it holds", "short.bmp", support::bmpFile(3, 5000, PIXELS)},
        {"PNG declaring 100000 x 100000 pixels", "huge.png", support::pngFile(100000, 100000, {})},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = dir.file(c.name);
        if (c.kind == BadFile::BYTES) {
            writeFile(name, c.bytes);
        } else if (c.kind == BadFile::DIRECTORY) {
            std::filesystem::create_directory(name);
        }
        sdl::SDLImage image;
        try {
            image.load(name);
            FAIL() << "no error";
        } catch (const sdl::SDLError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to load image " + name);
        }
        EXPECT_EQ(image.surface(), nullptr);
    }
}

// SDL_image finds PNG and BMP by their content, whatever the name says.
TEST(SDLImage, ContentDecidesOverExtension) {
    ScratchDir dir;
    writeFile(dir.file("really-png.bmp"), support::pngFile(3, 2, PIXELS));
    sdl::SDLImage image(dir.file("really-png.bmp"));
    EXPECT_EQ(surfaceWords(image.surface()), PIXELS);
}

// The surface of an earlier load is freed by the next one, whether that one succeeds or not.
// An extra reference keeps the first surface alive, so its count shows the release.
TEST(SDLImage, SecondLoadReleasesTheFirstSurface) {
    ScratchDir dir;
    writeFile(dir.file("a.png"), support::pngFile(3, 2, PIXELS));
    writeFile(dir.file("b.png"), support::pngFile(1, 1, {0xFF0000FF}));
    sdl::SDLImage image(dir.file("a.png"));
    SDL_Surface* first = image.surface();
    ++first->refcount;
    image.load(dir.file("b.png"));
    EXPECT_EQ(first->refcount, 1);
    SDL_FreeSurface(first);
    ASSERT_NE(image.surface(), nullptr);
    EXPECT_EQ(surfaceWords(image.surface()), std::vector<uint32_t>{0xFF0000FF});

    SDL_Surface* second = image.surface();
    ++second->refcount;
    EXPECT_THROW(image.load(dir.file("absent.png")), sdl::SDLError);
    EXPECT_EQ(second->refcount, 1);
    SDL_FreeSurface(second);
    EXPECT_EQ(image.surface(), nullptr);
}

// The converted surface is a plain software surface: lock and unlock leave it alone.
TEST(SDLImage, SoftwareSurfaceIsNotLocked) {
    ScratchDir dir;
    writeFile(dir.file("six.png"), support::pngFile(3, 2, PIXELS));
    sdl::SDLImage image(dir.file("six.png"));
    image.lock();
    EXPECT_EQ(image.surface()->locked, 0);
    image.unlock();
    EXPECT_EQ(image.surface()->locked, 0);
}

// An image without a surface, never loaded or after a failed load, has nothing to lock.
TEST(SDLImage, LockAndUnlockWithoutASurfaceDoNothing) {
    ScratchDir dir;
    writeFile(dir.file("six.png"), support::pngFile(3, 2, PIXELS));
    writeFile(dir.file("text.png"), std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i'});
    sdl::SDLImage never;
    sdl::SDLImage failed;
    EXPECT_THROW(failed.load(dir.file("absent.png")), sdl::SDLError);
    sdl::SDLImage failedAfterALoad(dir.file("six.png"));
    EXPECT_THROW(failedAfterALoad.load(dir.file("text.png")), sdl::SDLError);
    for (sdl::SDLImage* image : {&never, &failed, &failedAfterALoad}) {
        ASSERT_EQ(image->surface(), nullptr);
        image->lock();
        image->unlock();
        image->unlock();
        EXPECT_EQ(image->surface(), nullptr);
    }
    // Such an image still loads as any other.
    failed.load(dir.file("six.png"));
    failed.lock();
    EXPECT_EQ(surfaceWords(failed.surface()), PIXELS);
    failed.unlock();
}

// A run-length encoded surface must be locked before its pixels are read: locking decodes it.
TEST(SDLImage, EncodedSurfaceIsLockedAndUnlocked) {
    ScratchDir dir;
    writeFile(dir.file("six.png"), support::pngFile(3, 2, PIXELS));
    sdl::SDLImage image(dir.file("six.png"));
    SDL_Surface* surface = image.surface();
    ASSERT_EQ(SDL_SetAlpha(surface, SDL_SRCALPHA | SDL_RLEACCEL, 255), 0);
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 32, 0xFF, 0xFF00, 0xFF0000, 0);
    ASSERT_NE(target, nullptr);
    // The blit encodes the source for this target, and re-encoding on unlock reads the target's
    // format: it must outlive the unlock.
    ASSERT_EQ(SDL_BlitSurface(surface, nullptr, target, nullptr), 0);
    ASSERT_TRUE(SDL_MUSTLOCK(surface));

    image.lock();
    EXPECT_EQ(surface->locked, 1);
    ASSERT_NE(surface->pixels, nullptr);
    EXPECT_EQ(surfaceWords(surface), PIXELS);
    image.unlock();
    EXPECT_EQ(surface->locked, 0);
    SDL_FreeSurface(target);
}

}  // namespace
