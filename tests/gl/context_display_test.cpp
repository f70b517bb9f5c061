// The OpenGL tests rely on these properties of the context the test helper opens.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>

#include "support/glcontext.h"

namespace {

class ContextTest : public support::GLTest {};

TEST_F(ContextTest, OffersEverythingTheWrappersCall) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString returns null when no context is current, and the checks below would mean nothing
    // then.
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(GLEW_VERSION_2_0) << version;
    EXPECT_TRUE(GLEW_EXT_framebuffer_object);
    EXPECT_TRUE(GLEW_EXT_texture_compression_s3tc);
    EXPECT_TRUE(GLEW_ARB_texture_float);
    // OpenGL sets the viewport to the window's size when a context is first made current, so this
    // shows the real size of the window.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], support::GL_WINDOW_WIDTH);
    EXPECT_EQ(viewport[3], support::GL_WINDOW_HEIGHT);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
