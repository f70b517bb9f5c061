/*
 * Checks the tables that turn blend and polygon mode settings into OpenGL constants, and the text
 * that a gl::GLError carries. The tables are compared with literal numbers, so no OpenGL context
 * is needed.
 */
#include "gl/state.h"

#include <gtest/gtest.h>

namespace {

using gl::GL;

// A member's position in its enumeration is its index in the matching table.
TEST(GLTables, BlendEnumerationsIndexTheirTables) {
    EXPECT_EQ(gl::BLEND_EQUATIONS[static_cast<int>(GL::BlendMode::ADD)], 0x8006u);
    EXPECT_EQ(gl::BLEND_EQUATIONS[static_cast<int>(GL::BlendMode::SUBTRACT)], 0x800Au);
    EXPECT_EQ(gl::BLEND_EQUATIONS[static_cast<int>(GL::BlendMode::REVERSE_SUBTRACT)], 0x800Bu);
    EXPECT_EQ(gl::BLEND_EQUATIONS[static_cast<int>(GL::BlendMode::MIN)], 0x8007u);
    EXPECT_EQ(gl::BLEND_EQUATIONS[static_cast<int>(GL::BlendMode::MAX)], 0x8008u);

    // The two arrays run in parallel: factors[i] is the constant that members[i] must select. For
    // example, members[2] is DST_COLOR and must lead to 0x0306.
    const GLenum factors[] = {0,      1,      0x0306, 0x0300, 0x0307, 0x0301,
                              0x0302, 0x0303, 0x0304, 0x0305, 0x0308};
    const GL::BlendFactor members[] = {
        GL::BlendFactor::ZERO,
        GL::BlendFactor::ONE,
        GL::BlendFactor::DST_COLOR,
        GL::BlendFactor::SRC_COLOR,
        GL::BlendFactor::ONE_MINUS_DST_COLOR,
        GL::BlendFactor::ONE_MINUS_SRC_COLOR,
        GL::BlendFactor::SRC_ALPHA,
        GL::BlendFactor::ONE_MINUS_SRC_ALPHA,
        GL::BlendFactor::DST_ALPHA,
        GL::BlendFactor::ONE_MINUS_DST_ALPHA,
        GL::BlendFactor::SRC_ALPHA_SATURATE,
    };
    // 11 is the length of both arrays, so it has to change together with them.
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(gl::BLEND_FACTORS[static_cast<int>(members[i])], factors[i]) << i;
    }
    // Indexed by plain numbers, so this fixes the order of the table itself.
    EXPECT_EQ(gl::POLYGON_MODES[0], 0x1B00u);
    EXPECT_EQ(gl::POLYGON_MODES[1], 0x1B01u);
    EXPECT_EQ(gl::POLYGON_MODES[2], 0x1B02u);
}

TEST(GLError, CarriesItsMessage) {
    gl::GLError e("texture format 0x1234 has no compressed form");
    EXPECT_STREQ(e.what(), "texture format 0x1234 has no compressed form");
}

}  // namespace
