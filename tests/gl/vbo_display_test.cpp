/*
 * Exercises gl::VBO, gl::DoubleVBO and the layout of Vertex against a real driver. Uploads are
 * checked by reading a buffer's bytes and usage hint back, draws by plotting points and comparing
 * every pixel of the window. pointAt and readPicture agree on coordinates, with pixel (0, 0) at
 * the bottom left, so a point placed at (px, py) is expected at picture[py][px]. The colour buffer
 * has to be cleared before each draw, or earlier points would still show.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gl/vbo.h"
#include "support/glcontext.h"

namespace {

using gl::Vertex;
using Storage = gl::GLBuffer::Storage;

// W and H must both be at least 8, as the draw test puts a point at pixel (7, 7).
constexpr int W = support::GL_WINDOW_WIDTH;
constexpr int H = support::GL_WINDOW_HEIGHT;

// Exposes the protected buffer name, so that a test can bind the buffer and query it directly.
class ProbeVBO : public gl::VBO {
  public:
    GLuint name() const { return id_; }
};

// The bytes and usage hint of a VBO's store.
std::vector<unsigned char> bytesOf(const ProbeVBO& vbo, GLint* usage = nullptr) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo.name());
    GLint size = -1;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    if (usage != nullptr) {
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, usage);
    }
    // If the size query failed, the -1 would turn into a huge length and the vector would throw,
    // so a failure cannot pass for an empty store.
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, size, bytes.data());
    return bytes;
}

// A vertex at the centre of pixel (px, py), given in homogeneous coordinates with weight w, so a
// draw that ignored the fourth component would miss the pixel.
Vertex pointAt(int px, int py, float w, float r, float g, float b) {
    Vertex v;
    // Pixel centres lie half a pixel in from the edge: in a window 8 pixels wide, px 0 gives 1 / 8
    // - 1 = -0.875.
    float x = (2.0f * px + 1.0f) / W - 1.0f;
    float y = (2.0f * py + 1.0f) / H - 1.0f;
    v.position = {x * w, y * w, 0.0f, w};
    v.color = {r, g, b};
    return v;
}

// The RGB bytes of every pixel of the back buffer, row 0 at the bottom.
using Picture = std::array<std::array<uint32_t, W>, H>;

Picture readPicture() {
    std::array<unsigned char, W * H * 4> rgba{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Picture picture{};
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const unsigned char* p = &rgba[(y * W + x) * 4];
            // Packed as 0xRRGGBB without alpha, so pure red is 0xFF0000.
            picture[y][x] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    }
    return picture;
}

GLuint bindingOf() {
    GLint name = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &name);
    return static_cast<GLuint>(name);
}

void clear() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

class VBOTest : public support::GLTest {};

TEST_F(VBOTest, VertexIsSixteenNaNFloats) {
    Vertex v;
    // The copy relies on Vertex being exactly as large as these 16 words.
    std::array<uint32_t, 16> words;
    std::memcpy(words.data(), &v, sizeof v);
    for (uint32_t word : words) {
        // Bits are compared because a NaN is not equal even to itself.
        EXPECT_EQ(word, std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN()));
    }
}

TEST_F(VBOTest, SetVerticesAlwaysAsksForADrawHint) {
    struct Case {
        Storage frequency;
        GLint usage;
    };
    const Case cases[] = {{Storage::STATIC, GL_STATIC_DRAW},
                          {Storage::DYNAMIC, GL_DYNAMIC_DRAW},
                          {Storage::STREAM, GL_STREAM_DRAW}};
    const Vertex vertices[2] = {pointAt(0, 0, 1, 1, 0, 0), pointAt(1, 1, 1, 0, 1, 0)};
    for (const Case& c : cases) {
        // A new buffer in each round, so a hint left by the round before cannot satisfy the check.
        ProbeVBO vbo;
        vbo.setVertices(c.frequency, vertices, 2);
        GLint usage = -1;
        std::vector<unsigned char> bytes = bytesOf(vbo, &usage);
        EXPECT_EQ(usage, c.usage);
        ASSERT_EQ(bytes.size(), sizeof vertices);
        EXPECT_EQ(std::memcmp(bytes.data(), vertices, sizeof vertices), 0);
    }
}

TEST_F(VBOTest, SetVerticesWithNoVerticesGivesAnEmptyStore) {
    ProbeVBO vbo;
    const Vertex one[1] = {pointAt(0, 0, 1, 1, 1, 1)};
    vbo.setVertices(Storage::STATIC, one, 1);
    // The pointer is still valid; the count of 0 alone must replace the earlier store with an
    // empty one.
    vbo.setVertices(Storage::STATIC, one, 0);
    EXPECT_TRUE(bytesOf(vbo).empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VBOTest, SetVerticesWithAnInvalidFrequencyStopsSilently) {
    ProbeVBO vbo;
    const Vertex one[1] = {pointAt(0, 0, 1, 1, 1, 1)};
    EXPECT_EXIT(vbo.setVertices(Storage(3), one, 1), ::testing::ExitedWithCode(1), "^$");
}

TEST_F(VBOTest, UpdateVerticesCountsTheOffsetInBytes) {
    const Vertex original[2] = {pointAt(0, 0, 1, 1, 0, 0), pointAt(1, 1, 1, 0, 1, 0)};
    const Vertex patch = pointAt(2, 2, 1, 0, 0, 1);
    // A vertex takes 64 bytes, so 64 replaces the second vertex exactly. Offset 1 tells bytes from
    // vertices: counted in vertices, it would give the same result as 64. The store holds 128
    // bytes, so 64 is also the largest offset at which the patch fits.
    for (int32_t offset : {64, 1, 0}) {
        ProbeVBO vbo;
        vbo.setVertices(Storage::DYNAMIC, original, 2);
        vbo.updateVertices(offset, &patch, 1);
        std::array<unsigned char, sizeof original> expected;
        std::memcpy(expected.data(), original, sizeof original);
        std::memcpy(expected.data() + offset, &patch, sizeof patch);
        std::vector<unsigned char> bytes = bytesOf(vbo);
        ASSERT_EQ(bytes.size(), expected.size());
        EXPECT_EQ(std::memcmp(bytes.data(), expected.data(), expected.size()), 0) << offset;
    }
}

TEST_F(VBOTest, DrawShowsTheRequestedVerticesWithTheirColours) {
    const Vertex vertices[4] = {pointAt(0, 0, 1, 1, 1, 1), pointAt(1, 2, 2, 1, 0, 0),
                                pointAt(5, 3, 1, 0, 1, 0), pointAt(7, 7, 0.5f, 0, 0, 1)};
    ProbeVBO vbo;
    vbo.setVertices(Storage::STATIC, vertices, 4);
    clear();
    // Starts at vertex 1 and draws three, so the white point at pixel (0, 0) must not appear.
    vbo.draw(GL_POINTS, 1, 3);

    Picture expected{};
    expected[2][1] = 0xFF0000;
    expected[3][5] = 0x00FF00;
    expected[7][7] = 0x0000FF;
    EXPECT_EQ(readPicture(), expected);

    EXPECT_EQ(bindingOf(), vbo.name()) << "the buffer stays bound";
    // An array left enabled would make later draws read through pointers set up for this one.
    for (GLenum array :
         {GL_COLOR_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_VERTEX_ARRAY}) {
        EXPECT_FALSE(glIsEnabled(array)) << array;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VBOTest, DoubleVBODrawsTheUploadBeforeTheLatest) {
    // The data of each upload is one point at pixel (3, 4) in a colour of its own; the
    // construction counts as the data before the first upload.
    struct Colour {
        float r, g, b;
        uint32_t rgb;
    };
    const Colour colours[4] = {
        {1, 0, 0, 0xFF0000}, {0, 1, 0, 0x00FF00}, {0, 0, 1, 0x0000FF}, {1, 1, 1, 0xFFFFFF}};
    auto point = [](const Colour& c) { return pointAt(3, 4, 1, c.r, c.g, c.b); };
    gl::DoubleVBO vbos({point(colours[0])}, Storage::DYNAMIC);
    ASSERT_EQ(vbos.vertices().size(), 1u);

    clear();
    vbos.draw(GL_POINTS, 0, 1);
    EXPECT_EQ(readPicture()[4][3], colours[0].rgb) << "before any upload";

    for (int upload = 1; upload <= 3; ++upload) {
        vbos.vertices()[0] = point(colours[upload]);
        vbos.upload();
        clear();
        vbos.draw(GL_POINTS, 0, 1);
        Picture expected{};
        // The picture lags one upload behind: after upload 1, which sends colours[1], it still
        // shows colours[0], and after upload 3 it shows colours[2]. White is uploaded last and so
        // is never drawn.
        expected[4][3] = colours[upload - 1].rgb;
        EXPECT_EQ(readPicture(), expected) << "after upload " << upload;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
