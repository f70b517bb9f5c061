// The order of GL::disable's calls. This executable defines glDisable itself: the library's call
// binds to this definition, which records the capability and passes it on to OpenGL's own.
#include <GL/glew.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <vector>

#include "gl/state.h"
#include "support/glcontext.h"
#include "support/xvfb.h"

namespace {

std::vector<GLenum> disabled;

}  // namespace

extern "C" void glDisable(GLenum capability) {
    using Disable = void (*)(GLenum);
    static const Disable real = reinterpret_cast<Disable>(dlsym(RTLD_NEXT, "glDisable"));
    disabled.push_back(capability);
    real(capability);
}

namespace {

TEST(GLDisable, CallsGLDisableInTheOrderGiven) {
    support::requireDisplay();
    support::openGLWindow();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    disabled.clear();
    gl::GL::disable({GL_DEPTH_TEST, GL_ALPHA_TEST});
    EXPECT_EQ(disabled, (std::vector<GLenum>{GL_DEPTH_TEST, GL_ALPHA_TEST}));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));

    disabled.clear();
    gl::GL::disable({GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POINT_SMOOTH});
    EXPECT_EQ(disabled, (std::vector<GLenum>{GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POINT_SMOOTH}));
}

TEST(GLDisable, EmptyListMakesNoCall) {
    support::requireDisplay();
    support::openGLWindow();
    disabled.clear();
    gl::GL::disable({});
    EXPECT_TRUE(disabled.empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
