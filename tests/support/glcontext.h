#pragma once

#include <gtest/gtest.h>

namespace support {

// Size of the window that openGLWindow opens: small enough to read back whole, even enough that
// pixel centres are exact in normalised device coordinates.
inline constexpr int GL_WINDOW_WIDTH = 8;
inline constexpr int GL_WINDOW_HEIGHT = 8;

// Opens a GL_WINDOW_WIDTH x GL_WINDOW_HEIGHT window with a double-buffered RGBA OpenGL context
// through SDL 1.2 alone and loads the OpenGL entry points with GLEW, so OpenGL tests need nothing
// from the application shell. Later calls in the same process return at once. Throws
// std::runtime_error with SDL's or GLEW's text when the window or the entry points cannot be had.
void openGLWindow();

// Fixture for tests that need a current OpenGL context. Death tests re-run the whole test in a
// fresh process ("threadsafe" style): a forked copy of a process whose Mesa worker threads are
// gone can hang in OpenGL or at exit.
class GLTest : public ::testing::Test {
  protected:
    void SetUp() override;
};

}  // namespace support
