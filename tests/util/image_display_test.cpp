#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "sdl/state.h"
#include "support/imagefiles.h"
#include "util/image.h"

namespace {

using support::TempDir;
using support::writeFile;

// Top row red, green, blue; bottom row half-transparent white, black, a mixed colour.
const std::vector<uint32_t> PIXELS = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000,
                                      0x80FFFFFF, 0xFF000000, 0x40123456};

std::vector<uint32_t> opaque(std::vector<uint32_t> pixels) {
    for (uint32_t& p : pixels) {
        p |= 0xFF000000;
    }
    return pixels;
}

struct Format {
    const char* name;
    std::vector<uint8_t> (*file)(const std::vector<uint32_t>&);
    bool keepsAlpha;
};

const Format FORMATS[] = {
    {"six.png", [](const std::vector<uint32_t>& p) { return support::pngFile(3, 2, p); }, true},
    {"six.tga", [](const std::vector<uint32_t>& p) { return support::tgaFile(3, 2, p); }, true},
    {"six.bmp", [](const std::vector<uint32_t>& p) { return support::bmpFile(3, 2, p); }, false},
};

// Six words, the top row's three first, from every format SDL_image reads here; BMP has no
// alpha, so its pixels come out opaque.
TEST(Image, ThreeByTwoGivesSixWordsTopRowFirst) {
    TempDir dir;
    for (const Format& format : FORMATS) {
        SCOPED_TRACE(format.name);
        writeFile(dir.file(format.name), format.file(PIXELS));
        const util::Image image(dir.file(format.name));
        EXPECT_EQ(image.width(), 3);
        EXPECT_EQ(image.height(), 2);
        EXPECT_EQ(image.data(), format.keepsAlpha ? PIXELS : opaque(PIXELS));
    }
}

TEST(Image, OpaqueRedReadsFF0000FF) {
    TempDir dir;
    writeFile(dir.file("red.bmp"), support::bmpFile(1, 1, {0x000000FF}));
    const util::Image image(dir.file("red.bmp"));
    EXPECT_EQ(image.data(), std::vector<uint32_t>{0xFF0000FF});
}

// A width whose BMP rows are padded, and a PNG whose image data spans several zlib blocks: the
// words still come out row after row with nothing between rows.
TEST(Image, LargerImagesKeepRowOrder) {
    TempDir dir;
    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{37, 23}, Size{300, 200}}) {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                const auto ux = static_cast<uint32_t>(x);
                const auto uy = static_cast<uint32_t>(y);
                pixels.push_back(0xFF000000u | (ux >> 8 | uy >> 8 << 4) << 16 | (uy & 0xFF) << 8 |
                                 (ux & 0xFF));
            }
        }
        const auto w = static_cast<uint32_t>(size.width);
        const auto h = static_cast<uint32_t>(size.height);
        writeFile(dir.file("rows.bmp"), support::bmpFile(size.width, size.height, pixels));
        writeFile(dir.file("rows.png"), support::pngFile(w, h, pixels));
        for (const char* name : {"rows.bmp", "rows.png"}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size.width));
            const util::Image image(dir.file(name));
            EXPECT_EQ(image.width(), size.width);
            EXPECT_EQ(image.height(), size.height);
            EXPECT_EQ(image.data(), pixels);
        }
    }
}

TEST(Image, MissingFileIsAnError) {
    TempDir dir;
    const std::string name = dir.file("absent.png");
    try {
        util::Image image(name);
        FAIL() << "no error";
    } catch (const sdl::SDLError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to load image " + name);
    }
}

// Bad files reach the caller as SDLError from the Image constructor too, with nothing left over.
TEST(Image, BadFilesAreErrors) {
    TempDir dir;
    const std::vector<uint8_t> png = support::pngFile(3, 2, PIXELS);
    writeFile(dir.file("empty.png"), "");
    writeFile(dir.file("cut.png"), std::vector<uint8_t>(png.begin(), png.end() - 20));
    writeFile(dir.file("huge.bmp"), support::bmpFile(3, std::numeric_limits<int32_t>::min(), {}));
    std::filesystem::create_directory(dir.path() / "folder.png");
    for (const char* name : {"empty.png", "cut.png", "huge.bmp", "folder.png"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(util::Image{dir.file(name)}, sdl::SDLError);
    }
}

}  // namespace
