/*
 * Exercises the texture classes of gl/texture.h against a real driver: images go up through
 * setImage and setSubImage, come back through getImage or direct OpenGL queries, and are compared
 * with what was sent. The fixture sets tight pixel packing, which the helpers' buffer sizes depend
 * on. Direct queries such as levelWidth look at whichever texture is bound, so they have to follow
 * a call on the texture under test. Calls that must stop the program run in child processes, which
 * have to exit with status 1 and leave stderr empty.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gl/texture.h"
#include "support/glcontext.h"

namespace {

using gl::Texture;
using IFormat = Texture::IFormat;
using Format = Texture::Format;
using Type = Texture::Type;

// A texture of kind T with its stored size and internal format in view.
template <typename T>
class Probe : public T {
  public:
    using T::T;
    // The members are reached through this-> because T is a dependent base class: a bare width_
    // would be looked up before T is known and would not compile.
    std::array<int32_t, 3> size() const { return {this->width_, this->height_, this->depth_}; }
    GLenum internalFormat() const { return this->internalFormat_; }
};

// n RGBA pixels, each a different colour derived from seed.
std::vector<uint8_t> rgbaPixels(int n, uint8_t seed) {
    std::vector<uint8_t> pixels(static_cast<size_t>(n) * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The cast wraps at 256: with seed 1, byte 7 is 1 + 259 = 260 and is stored as 4. As 37 is
        // odd, the bytes run through all 256 values before they repeat, so neighbouring channels
        // and pixels differ and a mix-up between them shows.
        pixels[i] = static_cast<uint8_t>(seed + 37 * i);
    }
    return pixels;
}

// Reads a whole level back as RGBA bytes. n must be the number of texels in that level, because
// getImage is given no buffer size. The 0xAB fill keeps a read that wrote nothing from looking
// like a black image.
template <typename T>
std::vector<uint8_t> readRGBA(T& texture, int32_t level, int n) {
    std::vector<uint8_t> pixels(static_cast<size_t>(n) * 4, 0xAB);
    texture.getImage(level, Format::RGBA, Type::UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Asks the driver, not the wrapper, about the texture now bound to target; callers rely on the
// texture call before it to have left the right one bound. For a cube map, target is a single
// face. A level that was never specified reports 0, while -1 means that the query itself failed.
GLint levelWidth(GLenum target, GLint level) {
    GLint width = -1;
    glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &width);
    return width;
}

// The count has to be fetched first, because the second query writes that many values without
// being told the size of the buffer.
std::vector<GLint> driverCompressedFormats() {
    GLint count = 0;
    glGetIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &count);
    std::vector<GLint> formats(static_cast<size_t>(count));
    glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, formats.data());
    return formats;
}

class TextureTest : public support::GLTest {
  protected:
    // The base SetUp runs first because glPixelStorei needs a current context. OpenGL's default
    // alignment of 4 would pad rows whose length is not a multiple of 4, such as the 3 bytes of a
    // one-pixel BGR row, and the tests' buffers leave no room for padding.
    void SetUp() override {
        support::GLTest::SetUp();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
    }
};

TEST_F(TextureTest, UncompressedInternalFormats) {
    gl::Texture2D texture(IFormat::RGBA);
    // Indexed by the numeric value of the enumerator, so reordering IFormat breaks this test:
    // IFormat(12) must give 0x1908.
    const GLenum expected[15] = {0x1909, 0x881E, 0x8818, 0x1906, 0x881C, 0x8816, 0x1909, 0x881E,
                                 0x8818, 0x1907, 0x881B, 0x8815, 0x1908, 0x881A, 0x8814};
    for (int32_t f = 0; f < 15; ++f) {
        EXPECT_EQ(texture.internalFormatOf(IFormat(f), false), expected[f]) << f;
    }
}

TEST_F(TextureTest, CompressedInternalFormatsPreferS3TCWhenListed) {
    // The preference can only show on a driver that lists both formats. Asserting that here makes
    // a driver without them fail with a clear cause instead of a mismatch further down.
    std::vector<GLint> listed = driverCompressedFormats();
    ASSERT_NE(std::find(listed.begin(), listed.end(), 0x83F0), listed.end());
    ASSERT_NE(std::find(listed.begin(), listed.end(), 0x83F3), listed.end());
    gl::Texture2D texture(IFormat::RGBA);
    EXPECT_EQ(texture.internalFormatOf(IFormat::INTENSITY, true), 0x84ECu);
    EXPECT_EQ(texture.internalFormatOf(IFormat::ALPHA, true), 0x84E9u);
    EXPECT_EQ(texture.internalFormatOf(IFormat::LUMINANCE, true), 0x84EAu);
    EXPECT_EQ(texture.internalFormatOf(IFormat::RGB, true), 0x83F0u);
    EXPECT_EQ(texture.internalFormatOf(IFormat::RGBA, true), 0x83F3u);
    EXPECT_TRUE(Texture::isCompressedFormatSupported(0x83F0));
    // GL_RGBA is not a compressed format, so it cannot be in the driver's list.
    EXPECT_FALSE(Texture::isCompressedFormatSupported(GL_RGBA));
}

TEST_F(TextureTest, FormatsWithoutACompressedFormStopSilently) {
    gl::Texture2D texture(IFormat::RGBA);
    // The valid formats run from 0 to 14. Of these, 0, 3, 6, 9 and 12 are left out because they do
    // have a compressed form; 15 and -1 lie just outside the range.
    for (int32_t f : {1, 2, 4, 5, 7, 8, 10, 11, 13, 14, 15, -1}) {
        EXPECT_EXIT(texture.internalFormatOf(IFormat(f), true), ::testing::ExitedWithCode(1), "^$")
            << f;
    }
    // Uncompressed, all of 0 to 14 are valid, so just the values outside the range must stop the
    // program.
    for (int32_t f : {15, -1}) {
        EXPECT_EXIT(texture.internalFormatOf(IFormat(f), false), ::testing::ExitedWithCode(1), "^$")
            << f;
    }
    // No image is given here: the constructor itself must resolve the internal format and stop.
    EXPECT_EXIT(gl::Texture2D(IFormat::RGB16F, true), ::testing::ExitedWithCode(1), "^$");
}

TEST_F(TextureTest, EachKindHasItsTargetAndAName) {
    gl::Texture1D t1(IFormat::RGBA);
    gl::Texture2D t2(IFormat::RGBA);
    gl::Texture3D t3(IFormat::RGBA);
    gl::CubeMap cube(IFormat::RGBA);
    EXPECT_EQ(t1.target(), static_cast<GLenum>(GL_TEXTURE_1D));
    EXPECT_EQ(t2.target(), static_cast<GLenum>(GL_TEXTURE_2D));
    EXPECT_EQ(t3.target(), static_cast<GLenum>(GL_TEXTURE_3D));
    EXPECT_EQ(cube.target(), static_cast<GLenum>(GL_TEXTURE_CUBE_MAP));
    // Sorting puts equal names side by side, so adjacent_find returning end() proves that all four
    // differ. It also puts the smallest first, so a non-zero names[0] means that none of them is
    // 0, the name OpenGL keeps for its default textures.
    std::vector<GLuint> names = {t1.id(), t2.id(), t3.id(), cube.id()};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_NE(names[0], 0u);
}

TEST_F(TextureTest, DestructorDeletesTheName) {
    GLuint name = 0;
    {
        gl::Texture2D texture(IFormat::RGBA);
        std::vector<uint8_t> pixels = rgbaPixels(1, 1);
        // A generated name counts as a texture for glIsTexture only once it has been bound, which
        // giving it an image ensures. Otherwise the check after the block could pass without any
        // deletion.
        texture.setImage(0, 1, 1, Format::RGBA, Type::UNSIGNED_BYTE, pixels.data(), false);
        name = texture.id();
        ASSERT_TRUE(glIsTexture(name));
    }
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(TextureTest, Texture2DRoundTrip) {
    Probe<gl::Texture2D> texture(IFormat::RGBA);
    // Before the first image the stored size is all zeros, and bounds() must give an empty
    // rectangle.
    EXPECT_EQ(texture.size(), (std::array<int32_t, 3>{0, 0, 0}));
    util::geometry::rect empty = texture.bounds();
    EXPECT_EQ((std::array{empty.x1, empty.y1, empty.x2, empty.y2}), (std::array{0, 0, 0, 0}));

    std::vector<uint8_t> pixels = rgbaPixels(256 * 128, 5);
    texture.setImage(0, 256, 128, Format::RGBA, Type::UNSIGNED_BYTE, pixels.data(), false);
    EXPECT_EQ(readRGBA(texture, 0, 256 * 128), pixels);
    // A 2D image counts as one layer deep, unlike the depth of 0 before any image.
    EXPECT_EQ(texture.size(), (std::array<int32_t, 3>{256, 128, 1}));
    util::geometry::rect bounds = texture.bounds();
    EXPECT_EQ((std::array{bounds.x1, bounds.y1, bounds.x2, bounds.y2}),
              (std::array{0, 0, 256, 128}));
}

TEST_F(TextureTest, FormatAndTypeReachOpenGL) {
    // Channels of 0 and 255 only, so that every type's conversion of them is exact.
    const uint8_t pixel[4] = {255, 0, 255, 255};
    gl::Texture2D texture(IFormat::RGBA);
    texture.setImage(0, 1, 1, Format::BGRA, Type::UNSIGNED_BYTE, pixel, false);
    uint8_t rgba[4] = {};
    texture.getImage(0, Format::RGBA, Type::UNSIGNED_BYTE, rgba);
    EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 4), (std::vector<uint8_t>{255, 0, 255, 255}));
    uint8_t bgr[3] = {};
    texture.getImage(0, Format::BGR, Type::UNSIGNED_BYTE, bgr);
    EXPECT_EQ(std::vector<uint8_t>(bgr, bgr + 3), (std::vector<uint8_t>{255, 0, 255}));

    // Red is the only colour channel set, so a swap of red and blue shows: it must come back first
    // as RGB but third as BGRA.
    const uint8_t red[4] = {255, 0, 0, 255};
    texture.setImage(0, 1, 1, Format::RGBA, Type::UNSIGNED_BYTE, red, false);
    uint8_t rgb[3] = {};
    texture.getImage(0, Format::RGB, Type::UNSIGNED_BYTE, rgb);
    EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 3), (std::vector<uint8_t>{255, 0, 0}));
    uint8_t bgra[4] = {};
    texture.getImage(0, Format::BGRA, Type::UNSIGNED_BYTE, bgra);
    EXPECT_EQ(std::vector<uint8_t>(bgra, bgra + 4), (std::vector<uint8_t>{0, 0, 255, 255}));

    struct Case {
        Type type;
        size_t size;
        uint64_t one;  // what 255 reads back as; 0 reads back as 0
    };
    // 255 stands for full intensity, which reads back as the largest value of each integer type,
    // so the signed BYTE gives 0x7F and not 0xFF. FLOAT gives 1.0f, held here as its bit pattern.
    const Case cases[] = {
        {Type::BYTE, 1, 0x7F},      {Type::UNSIGNED_SHORT, 2, 0xFFFF},
        {Type::SHORT, 2, 0x7FFF},   {Type::UNSIGNED_INT, 4, 0xFFFFFFFF},
        {Type::INT, 4, 0x7FFFFFFF}, {Type::FLOAT, 4, std::bit_cast<uint32_t>(1.0f)},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> read(4 * c.size, 0xAB);
        texture.getImage(0, Format::RGBA, c.type, read.data());
        for (int channel = 0; channel < 4; ++channel) {
            uint64_t value = 0;
            // Copies just c.size bytes into a zeroed 64-bit value. This relies on a little-endian
            // machine, where they land in the low bytes: FF FF becomes 0xFFFF.
            std::memcpy(&value, &read[channel * c.size], c.size);
            EXPECT_EQ(value, red[channel] == 255 ? c.one : 0) << int(c.type) << " " << channel;
        }
    }
}

TEST_F(TextureTest, FloatInternalFormatKeepsEveryBit) {
    // The values go beyond what narrower storage could keep: -3.5 and 2.0 would be clamped by a
    // normalized format, while 1e-30 and 65504.5 do not fit a 16-bit float.
    const float values[8] = {0.1f, -3.5f, 1e-30f, 65504.5f, 0.0f, -0.0f, 2.0f, 1.0f / 3.0f};
    gl::Texture2D texture(IFormat::RGBA32F);
    texture.setImage(0, 2, 1, Format::RGBA, Type::FLOAT, values, false);
    GLint internal = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    EXPECT_EQ(internal, GL_RGBA32F_ARB);
    float read[8] = {};
    texture.getImage(0, Format::RGBA, Type::FLOAT, read);
    for (int i = 0; i < 8; ++i) {
        // Bits are compared because == would accept 0.0f in place of -0.0f.
        EXPECT_EQ(std::bit_cast<uint32_t>(read[i]), std::bit_cast<uint32_t>(values[i])) << i;
    }
}

TEST_F(TextureTest, CompressedTextureUsesTheDriversS3TCFormat) {
    Probe<gl::Texture2D> texture(IFormat::RGBA, true);
    EXPECT_EQ(texture.internalFormat(), 0x83F3u);
    // 16 pixels make a 4 by 4 image, exactly one S3TC block. The pixels are not read back, as this
    // compression loses detail; the level's format is checked instead.
    std::vector<uint8_t> pixels = rgbaPixels(16, 9);
    texture.setImage(0, 4, 4, Format::RGBA, Type::UNSIGNED_BYTE, pixels.data(), false);
    GLint internal = 0;
    GLint compressed = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &compressed);
    EXPECT_EQ(internal, 0x83F3);
    EXPECT_EQ(compressed, GL_TRUE);
}

TEST_F(TextureTest, SameSizeUpdatesLevelZeroWhateverLevelIsAsked) {
    Probe<gl::Texture2D> texture(IFormat::RGBA);
    std::vector<uint8_t> a = rgbaPixels(16, 1);
    std::vector<uint8_t> b = rgbaPixels(16, 2);
    std::vector<uint8_t> c = rgbaPixels(4, 3);
    texture.setImage(0, 4, 4, Format::RGBA, Type::UNSIGNED_BYTE, a.data(), false);
    // The size matches the stored one, so the existing image is updated in place, and that happens
    // at level 0 although level 3 is asked for.
    texture.setImage(3, 4, 4, Format::RGBA, Type::UNSIGNED_BYTE, b.data(), false);
    EXPECT_EQ(readRGBA(texture, 0, 16), b);
    EXPECT_EQ(levelWidth(GL_TEXTURE_2D, 3), 0) << "level 3 was never specified";

    // Another size is specified at the level asked for; level 0 keeps its image.
    texture.setImage(1, 2, 2, Format::RGBA, Type::UNSIGNED_BYTE, c.data(), false);
    EXPECT_EQ(levelWidth(GL_TEXTURE_2D, 1), 2);
    EXPECT_EQ(readRGBA(texture, 1, 4), c);
    EXPECT_EQ(readRGBA(texture, 0, 16), b);
    // The stored size follows the latest image at any level: it now describes level 1, while level
    // 0 is still 4 by 4.
    EXPECT_EQ(texture.size(), (std::array<int32_t, 3>{2, 2, 1}));

    // Same width, other height: a new image.
    std::vector<uint8_t> d = rgbaPixels(6, 4);
    // The stored size is 2 by 2 at this point, so a shortcut that compared widths alone would
    // update in place, where the third row does not fit.
    texture.setImage(0, 2, 3, Format::RGBA, Type::UNSIGNED_BYTE, d.data(), false);
    EXPECT_EQ(readRGBA(texture, 0, 6), d);
}

TEST_F(TextureTest, SetSubImageLeavesTheStoredSize) {
    Probe<gl::Texture2D> texture(IFormat::RGBA);
    std::vector<uint8_t> a = rgbaPixels(4, 1);
    texture.setImage(0, 2, 2, Format::RGBA, Type::UNSIGNED_BYTE, a.data(), false);
    const uint8_t patch[4] = {1, 2, 3, 4};
    texture.setSubImage(0, 1, 1, 1, 1, Format::RGBA, Type::UNSIGNED_BYTE, patch);
    // Position (1, 1) in a 2 by 2 image is pixel 1 * 2 + 1 = 3, which starts at byte 12.
    std::copy(patch, patch + 4, a.begin() + 12);
    EXPECT_EQ(readRGBA(texture, 0, 4), a);
    EXPECT_EQ(texture.size(), (std::array<int32_t, 3>{2, 2, 1}));
}

TEST_F(TextureTest, Texture2DMipmapsBuildTheWholeChain) {
    Probe<gl::Texture2D> texture(IFormat::RGBA);
    // One colour throughout, so every averaged level holds it exactly.
    std::vector<uint8_t> pixels(4 * 4 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // i % 4 is the channel, so every pixel is {20, 30, 40, 50}.
        pixels[i] = static_cast<uint8_t>(10 * (i % 4) + 20);
    }
    texture.setImage(0, 4, 4, Format::RGBA, Type::UNSIGNED_BYTE, pixels.data(), true);
    EXPECT_EQ(levelWidth(GL_TEXTURE_2D, 1), 2);
    EXPECT_EQ(levelWidth(GL_TEXTURE_2D, 2), 1);
    EXPECT_EQ(readRGBA(texture, 2, 1), (std::vector<uint8_t>{20, 30, 40, 50}));
    // Building the smaller levels must not change the stored size, which stays that of level 0.
    EXPECT_EQ(texture.size(), (std::array<int32_t, 3>{4, 4, 1}));
}

TEST_F(TextureTest, Texture1DRoundTripAndShortcut) {
    Probe<gl::Texture1D> texture(IFormat::RGBA);
    std::vector<uint8_t> a = rgbaPixels(8, 1);
    std::vector<uint8_t> b = rgbaPixels(8, 2);
    texture.setImage(0, 8, Format::RGBA, Type::UNSIGNED_BYTE, a.data(), false);
    EXPECT_EQ(readRGBA(texture, 0, 8), a);
    EXPECT_EQ(texture.size(), (std::array<int32_t, 3>{8, 1, 1}));

    // Same width as before, so the data goes to level 0 and level 2 stays unspecified, as with 2D
    // textures.
    texture.setImage(2, 8, Format::RGBA, Type::UNSIGNED_BYTE, b.data(), false);
    EXPECT_EQ(readRGBA(texture, 0, 8), b);
    EXPECT_EQ(levelWidth(GL_TEXTURE_1D, 2), 0);

    const uint8_t patch[4] = {9, 8, 7, 6};
    texture.setSubImage(0, 7, 1, Format::RGBA, Type::UNSIGNED_BYTE, patch);
    // Texel 7 is the last of 8 and starts at byte 7 * 4 = 28.
    std::copy(patch, patch + 4, b.begin() + 28);
    EXPECT_EQ(readRGBA(texture, 0, 8), b);

    // The width is unchanged here too, so this shows that an in-place update still builds the
    // mipmaps: widths 8, 4, 2 and 1 put the 1 at level 3.
    texture.setImage(0, 8, Format::RGBA, Type::UNSIGNED_BYTE, a.data(), true);
    EXPECT_EQ(levelWidth(GL_TEXTURE_1D, 3), 1);
}

TEST_F(TextureTest, Texture1DOfLuminance) {
    gl::Texture1D texture(IFormat::LUMINANCE);
    // Luminance takes one byte per texel, so four bytes hold the whole row.
    const uint8_t values[4] = {0, 17, 200, 255};
    texture.setImage(0, 4, Format::LUMINANCE, Type::UNSIGNED_BYTE, values, false);
    uint8_t read[4] = {};
    texture.getImage(0, Format::LUMINANCE, Type::UNSIGNED_BYTE, read);
    EXPECT_EQ(std::vector<uint8_t>(read, read + 4), std::vector<uint8_t>(values, values + 4));
}

TEST_F(TextureTest, Texture3DRoundTripAndShortcut) {
    Probe<gl::Texture3D> texture(IFormat::RGBA);
    std::vector<uint8_t> a = rgbaPixels(2 * 3 * 4, 1);
    std::vector<uint8_t> b = rgbaPixels(2 * 3 * 4, 2);
    texture.setImage(0, 2, 3, 4, Format::RGBA, Type::UNSIGNED_BYTE, a.data(), false);
    EXPECT_EQ(readRGBA(texture, 0, 24), a);
    EXPECT_EQ(texture.size(), (std::array<int32_t, 3>{2, 3, 4}));

    texture.setImage(1, 2, 3, 4, Format::RGBA, Type::UNSIGNED_BYTE, b.data(), false);
    EXPECT_EQ(readRGBA(texture, 0, 24), b);
    EXPECT_EQ(levelWidth(GL_TEXTURE_3D, 1), 0);

    const uint8_t patch[4] = {9, 8, 7, 6};
    texture.setSubImage(0, 1, 2, 3, 1, 1, 1, Format::RGBA, Type::UNSIGNED_BYTE, patch);
    // Texel (1, 2, 3) of a 2 by 3 by 4 image comes after 3 slices of 6 texels, 2 rows of 2 and 1
    // more texel. That is index 23, the last of 24, starting at byte 92.
    std::copy(patch, patch + 4, b.begin() + 4 * (3 * 2 * 3 + 2 * 2 + 1));
    EXPECT_EQ(readRGBA(texture, 0, 24), b);

    // Another depth alone makes a new image.
    std::vector<uint8_t> c = rgbaPixels(2 * 3 * 1, 3);
    texture.setImage(0, 2, 3, 1, Format::RGBA, Type::UNSIGNED_BYTE, c.data(), false);
    EXPECT_EQ(readRGBA(texture, 0, 6), c);
    EXPECT_EQ(texture.size(), (std::array<int32_t, 3>{2, 3, 1}));
}

TEST_F(TextureTest, Texture3DWithMipmapsStopsSilently) {
    gl::Texture3D texture(IFormat::RGBA);
    // 8 pixels are just what a 2 by 2 by 2 image needs, so the mipmap flag is the reason to stop.
    std::vector<uint8_t> pixels = rgbaPixels(8, 1);
    EXPECT_EXIT(
        texture.setImage(0, 2, 2, 2, Format::RGBA, Type::UNSIGNED_BYTE, pixels.data(), true),
        ::testing::ExitedWithCode(1), "^$");
}

TEST_F(TextureTest, CubeMapGivesEveryFaceTheImage) {
    Probe<gl::CubeMap> cube(IFormat::RGBA);
    // Every byte is the same, so averaging for the mipmaps leaves the colour unchanged.
    std::vector<uint8_t> pixels(2 * 2 * 4, 77);
    cube.setImage(0, 2, 2, Format::RGBA, Type::UNSIGNED_BYTE, pixels.data(), true);
    EXPECT_EQ(cube.size(), (std::array<int32_t, 3>{2, 2, 1}));
    // The six face targets are consecutive numbers, so counting up visits each face. The faces are
    // read with glGetTexImage because it takes a face, not GL_TEXTURE_CUBE_MAP.
    for (GLenum face = GL_TEXTURE_CUBE_MAP_POSITIVE_X; face <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z;
         ++face) {
        std::vector<uint8_t> read(16, 0);
        glGetTexImage(face, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
        EXPECT_EQ(read, pixels) << face;
        EXPECT_EQ(levelWidth(face, 1), 1) << "mipmaps generated for face " << face;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureTest, OpenGLErrorsOfImageOperationsStopTheProgram) {
    gl::Texture2D texture(IFormat::RGBA);
    std::vector<uint8_t> pixels = rgbaPixels(4, 1);
    texture.setImage(0, 2, 2, Format::RGBA, Type::UNSIGNED_BYTE, pixels.data(), false);
    // A colour texture has no depth to read.
    EXPECT_EXIT(texture.getImage(0, Format::DEPTH_COMPONENT, Type::FLOAT, pixels.data()),
                ::testing::ExitedWithCode(1), "^$");
    // A width of -1 differs from the stored 2, so this is not a same-size update; OpenGL rejects
    // the negative size.
    EXPECT_EXIT(texture.setImage(0, -1, 2, Format::RGBA, Type::UNSIGNED_BYTE, pixels.data(), false),
                ::testing::ExitedWithCode(1), "^$");
}

}  // namespace
