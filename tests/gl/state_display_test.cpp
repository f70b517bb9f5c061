#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "gl/state.h"
#include "support/glcontext.h"
#include "support/xvfb.h"

namespace {

using gl::GL;

TEST(GLCheck, ReturnsQuietlyWithNoErrorPending) {
    support::requireDisplay();
    support::openGLWindow();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    testing::internal::CaptureStdout();
    GL::check();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The death test reads the child's stderr, so the child's stdout is moved there and its own
// stderr is dropped: the line must come on standard output to be seen at all.
void stdoutOnly() {
    std::fflush(stdout);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    std::freopen("/dev/null", "w", stderr);
}

void checkWithInvalidEnumPending() {
    support::openGLWindow();
    stdoutOnly();
    glEnable(0xFFFF);
    GL::check();
    std::printf("returned\n");
    std::exit(0);
}

TEST(GLCheckDeathTest, PendingErrorPrintsGLUsTextAndStopsWithStatus1) {
    EXPECT_EXIT(checkWithInvalidEnumPending(), testing::ExitedWithCode(1), "^invalid enumerant\n$");
}

void checkWithTwoErrorsPending() {
    support::openGLWindow();
    stdoutOnly();
    glEnable(0xFFFF);    // GL_INVALID_ENUM
    glLineWidth(-1.0f);  // GL_INVALID_VALUE
    GL::check();
    std::exit(0);
}

TEST(GLCheckDeathTest, TwoErrorsPendingReportsTheFirst) {
    EXPECT_EXIT(checkWithTwoErrorsPending(), testing::ExitedWithCode(1), "^invalid enumerant\n$");
}

TEST(GLDisable, SwitchesEveryCapabilityOffAndChecksNothing) {
    support::requireDisplay();
    support::openGLWindow();
    const GLenum capabilities[] = {GL_DEPTH_TEST, GL_ALPHA_TEST, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH,
                                   GL_POINT_SMOOTH};
    for (GLenum c : capabilities) {
        glEnable(c);
        ASSERT_TRUE(glIsEnabled(c));
    }
    GL::disable({GL_DEPTH_TEST, GL_ALPHA_TEST, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_POINT_SMOOTH});
    for (GLenum c : capabilities) {
        EXPECT_FALSE(glIsEnabled(c)) << c;
    }
    // An invalid capability only leaves its error for the next check.
    GL::disable({0xFFFF, GL_DEPTH_TEST});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
}

}  // namespace
