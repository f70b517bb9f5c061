#include "util/devilimage.h"

#include <IL/il.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/imagefiles.h"

namespace {

using support::TempDir;
using support::writeFile;

// Top row red, green, blue; bottom row half-transparent white, black, a mixed colour.
const std::vector<uint32_t> PIXELS = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000,
                                      0x80FFFFFF, 0xFF000000, 0x40123456};

// The bound image's pixels as RGBA words, top row first whatever DevIL's origin for the format.
std::vector<uint32_t> boundWords() {
    const int width = ilGetInteger(IL_IMAGE_WIDTH);
    const int height = ilGetInteger(IL_IMAGE_HEIGHT);
    const bool bottomUp = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT;
    const ILubyte* bytes = ilGetData();
    std::vector<uint32_t> words(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const int row = bottomUp ? height - 1 - y : y;
        std::memcpy(&words[static_cast<std::size_t>(y) * width],
                    bytes + static_cast<std::size_t>(row) * width * 4,
                    static_cast<std::size_t>(width) * 4);
    }
    return words;
}

void expectRgbaBytes() {
    EXPECT_EQ(ilGetInteger(IL_IMAGE_FORMAT), IL_RGBA);
    EXPECT_EQ(ilGetInteger(IL_IMAGE_TYPE), IL_UNSIGNED_BYTE);
    EXPECT_EQ(ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL), 4);
}

std::string loadError(util::DevilImage& image, const std::string& name) {
    try {
        image.load(name);
    } catch (const util::DevilError& e) {
        return e.what();
    }
    return "no error";
}

TEST(DevilState, InstanceIsOneObject) {
    util::DevilState& first = util::DevilState::instance();
    EXPECT_EQ(&util::DevilState::instance(), &first);
}

TEST(DevilImage, ImagesGetDistinctNames) {
    util::DevilImage a;
    util::DevilImage b;
    EXPECT_NE(a.id(), b.id());
    EXPECT_TRUE(ilIsImage(a.id()));
    EXPECT_TRUE(ilIsImage(b.id()));
}

TEST(DevilImage, DestructorDeletesTheName) {
    ILuint id = 0;
    {
        util::DevilImage image;
        id = image.id();
        ASSERT_TRUE(ilIsImage(id));
    }
    EXPECT_FALSE(ilIsImage(id));
}

// Every format comes out as RGBA bytes, bound under the image's own name. BMP holds no alpha
// and is stored by DevIL as BGR before the conversion.
TEST(DevilImage, LoadConvertsToRgbaBytes) {
    TempDir dir;
    std::vector<uint32_t> opaque = PIXELS;
    for (uint32_t& p : opaque) {
        p |= 0xFF000000;
    }
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"six.png", support::pngFile(3, 2, PIXELS), PIXELS},
        {"six.tga", support::tgaFile(3, 2, PIXELS), PIXELS},
        {"six.bmp", support::bmpFile(3, 2, PIXELS), opaque},
    };
    util::DevilImage other;
    util::DevilImage image;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.file(c.name), c.bytes);
        ilBindImage(other.id());
        EXPECT_TRUE(image.load(dir.file(c.name)));
        EXPECT_EQ(static_cast<ILuint>(ilGetInteger(IL_CUR_IMAGE)), image.id());
        EXPECT_EQ(ilGetInteger(IL_IMAGE_WIDTH), 3);
        EXPECT_EQ(ilGetInteger(IL_IMAGE_HEIGHT), 2);
        expectRgbaBytes();
        EXPECT_EQ(boundWords(), c.expected);
    }
}

TEST(DevilImage, MissingFileCannotBeOpened) {
    TempDir dir;
    util::DevilImage image;
    // The name goes into the message as it is, never read as a format.
    const std::string name = dir.file("absent-%s%n%x.png");
    EXPECT_EQ(loadError(image, name), "devIL : Impossible d'ouvrir " + name);
}

// DevIL picks the reader by extension and, failing that, by content; with neither it reports
// the format as unknown.
TEST(DevilImage, UnknownExtensionIsUnrecognisedFormat) {
    TempDir dir;
    util::DevilImage image;
    writeFile(dir.file("notes.xyz"), {'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'});
    for (const char* name : {"notes.xyz", "absent.xyz"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        EXPECT_EQ(loadError(image, path), "devIL : format du fichier " + path + " non reconnu");
    }
}

TEST(DevilImage, KnownContentUnderUnknownExtensionLoads) {
    TempDir dir;
    util::DevilImage image;
    writeFile(dir.file("six.xyz"), support::pngFile(3, 2, PIXELS));
    EXPECT_TRUE(image.load(dir.file("six.xyz")));
    expectRgbaBytes();
    EXPECT_EQ(boundWords(), PIXELS);
}

TEST(DevilImage, EmptyNameIsInvalidParameter) {
    util::DevilImage image;
    EXPECT_EQ(loadError(image, ""), "Parametre invalide");
}

// DevIL's other failure codes go unreported: load still converts the bound image and returns
// true.
TEST(DevilImage, OtherFailuresReturnTrue) {
    TempDir dir;
    const std::vector<uint8_t> png = support::pngFile(3, 2, PIXELS);
    writeFile(dir.file("empty.png"), "");
    writeFile(dir.file("cut.png"), std::vector<uint8_t>(png.begin(), png.begin() + 60));
    writeFile(dir.file("huge.png"), support::pngFile(100000, 100000, {}));
    std::filesystem::create_directory(dir.path() / "folder.png");
    util::DevilImage image;
    for (const char* name : {"empty.png", "cut.png", "huge.png", "folder.png"}) {
        SCOPED_TRACE(name);
        ilGetError();  // start from an empty error record
        bool result = false;
        EXPECT_NO_THROW(result = image.load(dir.file(name)));
        EXPECT_TRUE(result);
        expectRgbaBytes();
    }
}

TEST(DevilImage, OneImageLoadsAgain) {
    TempDir dir;
    writeFile(dir.file("six.png"), support::pngFile(3, 2, PIXELS));
    writeFile(dir.file("one.tga"), support::tgaFile(1, 1, {0xFF0000FF}));
    util::DevilImage image;
    EXPECT_TRUE(image.load(dir.file("six.png")));
    EXPECT_TRUE(image.load(dir.file("one.tga")));
    EXPECT_EQ(boundWords(), std::vector<uint32_t>{0xFF0000FF});
}

}  // namespace
