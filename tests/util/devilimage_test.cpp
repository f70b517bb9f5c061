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

// The bound image's pixels as RGBA words, in the order DevIL holds its rows.
std::vector<uint32_t> boundWords() {
    const std::size_t count = static_cast<std::size_t>(ilGetInteger(IL_IMAGE_WIDTH)) *
                              static_cast<std::size_t>(ilGetInteger(IL_IMAGE_HEIGHT));
    std::vector<uint32_t> words(count);
    std::memcpy(words.data(), ilGetData(), count * 4);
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

// Every format comes out as RGBA bytes, bound under the image's own name, top row first whatever
// order the file stores its rows in. BMP holds no alpha and is stored by DevIL as BGR before the
// conversion; GIF holds no alpha either.
TEST(DevilImage, LoadGivesRgbaBytesTopRowFirst) {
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
        {"bottom-up.tga", support::tgaFile(3, 2, PIXELS, true), PIXELS},
        {"six.bmp", support::bmpFile(3, 2, PIXELS), opaque},
        {"six.gif", support::gifFile(3, 2, PIXELS), opaque},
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
        EXPECT_EQ(ilGetInteger(IL_IMAGE_ORIGIN), IL_ORIGIN_UPPER_LEFT);
        expectRgbaBytes();
        EXPECT_EQ(boundWords(), c.expected);
    }
}

// A grey JPEG made with quality 100 (every quantiser 1) of two flat 8 x 8 blocks, white above
// black: flat blocks decode exactly, so the rows can be compared word for word.
TEST(DevilImage, JpegTopRowFirst) {
    util::DevilImage image;
    EXPECT_TRUE(image.load(ZARVO_SOURCE_DIR "/tests/data/white-over-black.jpg"));
    ASSERT_EQ(ilGetInteger(IL_IMAGE_WIDTH), 8);
    ASSERT_EQ(ilGetInteger(IL_IMAGE_HEIGHT), 16);
    expectRgbaBytes();
    std::vector<uint32_t> expected(8 * 8, 0xFFFFFFFF);
    expected.resize(8 * 16, 0xFF000000);
    EXPECT_EQ(boundWords(), expected);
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

// Whatever DevIL's reason, a file it cannot read is reported, also when the image already holds
// a picture that could be taken for the file's. DevIL 1.7.8's BMP reader rejects the version 4
// and 5 headers (108 and 124 bytes) that current tools write.
TEST(DevilImage, FailedReadsAreReported) {
    TempDir dir;
    const std::vector<uint8_t> png = support::pngFile(3, 2, PIXELS);
    writeFile(dir.file("six.png"), png);
    writeFile(dir.file("empty.png"), "");
    writeFile(dir.file("cut.png"), std::vector<uint8_t>(png.begin(), png.begin() + 60));
    writeFile(dir.file("huge.png"), support::pngFile(100000, 100000, {}));
    writeFile(dir.file("text.png"),
              {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    writeFile(dir.file("png-content.bmp"), png);
    writeFile(dir.file("v4.bmp"), support::bmpFileWithHeader(3, 2, PIXELS, 108));
    writeFile(dir.file("v5.bmp"), support::bmpFileWithHeader(3, 2, PIXELS, 124));
    std::filesystem::create_directory(dir.path() / "folder.png");
    util::DevilImage image;
    for (const char* name : {"empty.png", "cut.png", "huge.png", "text.png", "png-content.bmp",
                             "v4.bmp", "v5.bmp", "folder.png"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(image.load(dir.file("six.png")));
        EXPECT_EQ(loadError(image, dir.file(name)), "devIL : Impossible de lire " + dir.file(name));
    }
}

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// DevIL sizes its buffers as a 32-bit product: a BMP whose pixels need 2^32 bytes or more is
// refused before DevIL's reader sees it (it would write past the wrapped buffer, or report
// success for an image of no bytes), and so is any image whose buffer is smaller than its size
// says (DevIL's FTX reader reports success for one, its PNM reader for every 16-bit file).
TEST(DevilImage, SizesDevilCannotHoldAreUnreadable) {
    TempDir dir;
    std::vector<uint8_t> noBytes = support::bmpFileWithHeader(65536, 65536, {}, 40);
    noBytes[28] = 32;  // 32 bits per pixel: 2^32 bytes, wrapped to none
    std::vector<uint8_t> ftx = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0};  // 65536 x 65536
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"no-bytes.bmp", noBytes},
        {"wrapped.bmp", support::bmpFileWithHeader(0x40000001, 4, {}, 40)},
        {"top-down.bmp", support::bmpFileWithHeader(0x40000001, -4, {}, 40)},
        {"bmp-content.xyz", support::bmpFileWithHeader(0x40000001, 4, {}, 40)},
        {"no-bytes.ftx", ftx},
        // DevIL sizes a 16-bit PNM's buffer for 8-bit samples.
        {"sixteen-bit.pgm", bytesOf("P5\n2 1\n65535\n\x12\x34\x56\x78")},
    };
    util::DevilImage image;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.file(c.name), c.bytes);
        EXPECT_EQ(loadError(image, dir.file(c.name)),
                  "devIL : Impossible de lire " + dir.file(c.name));
    }
}

// ilSetError is DevIL's own, exported but left out of its header.
extern "C" void ILAPIENTRY ilSetError(ILenum error);

// A code left on DevIL's stack by an earlier call does not name a later load's failure.
TEST(DevilImage, PendingCodeDoesNotNameTheFailure) {
    TempDir dir;
    writeFile(dir.file("empty.png"), "");
    util::DevilImage image;
    ilSetError(IL_COULD_NOT_OPEN_FILE);
    EXPECT_EQ(loadError(image, dir.file("empty.png")),
              "devIL : Impossible de lire " + dir.file("empty.png"));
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
