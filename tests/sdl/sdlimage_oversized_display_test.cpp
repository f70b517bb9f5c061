// SDL 1.2 makes no surface wider than 16383 or taller than 65535 pixels, and SDL_image's GIF and
// XPM readers dereference the null surface they then get; its GIF reader also writes into a
// surface of no pixels. Such files must fail as unreadable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdl/sdlimage.h"
#include "sdl/state.h"
#include "support/imagefiles.h"

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> xpmFile(const std::string& values, const std::string& rows) {
    return bytesOf("/* XPM */\nstatic char *image[] = {\n\"" + values + "\",\n\"a c #FF0000\",\n" +
                   rows + "};\n");
}

// A GIF's first image follows its extensions and may be preceded by stray bytes, as SDL_image
// reads it.
std::vector<uint8_t> gifWithExtensionFirst(uint16_t width) {
    std::vector<uint8_t> gif = support::gifFile(width, 1, {});
    const std::size_t descriptor = 13 + 128 * 3;
    const std::vector<uint8_t> extension = {'x', '!', 0xFE, 3, 'a', 'b', 'c', 0};
    gif.insert(gif.begin() + descriptor, extension.begin(), extension.end());
    return gif;
}

// A one-pixel GIF whose image declares a width of 0 but still holds its pixel's code.
std::vector<uint8_t> gifOfNoWidth() {
    std::vector<uint8_t> gif = support::gifFile(1, 1, {0xFF0000FF});
    const std::size_t width = 13 + 128 * 3 + 5;
    gif[width] = 0;
    gif[width + 1] = 0;
    return gif;
}

TEST(SDLImageOversized, DeclaredSizeNoSurfaceHoldsIsUnreadable) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"wide.gif", support::gifFile(16384, 1, {})},
        {"widest.gif", support::gifFile(65535, 1, {})},
        {"after-extension.gif", gifWithExtensionFirst(20000)},
        {"no-width.gif", gifOfNoWidth()},
        {"wide.xpm", xpmFile("20000 1 1 1", "\"a\"\n")},
        {"just-too-wide.xpm", xpmFile("16384 1 1 1", "\"a\"\n")},
        {"tall.xpm", xpmFile("1 70000 1 1", "\"a\"\n")},
    };
    support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = dir.file(c.name);
        support::writeFile(name, c.bytes);
        sdl::SDLImage image;
        try {
            image.load(name);
            ADD_FAILURE() << "loaded";
        } catch (const sdl::SDLError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to load image " + name);
        }
        EXPECT_EQ(image.surface(), nullptr);
    }
}

// The size test takes nothing from files of the largest size a surface holds.
TEST(SDLImageOversized, LargestSurfaceStillLoads) {
    support::TempDir dir;
    std::string row = "\"" + std::string(16383, 'a') + "\"\n";
    const std::string name = dir.file("widest.xpm");
    support::writeFile(name, xpmFile("16383 1 1 1", row));
    sdl::SDLImage image(name);
    ASSERT_NE(image.surface(), nullptr);
    EXPECT_EQ(image.surface()->w, 16383);
    EXPECT_EQ(image.surface()->h, 1);
}

}  // namespace
