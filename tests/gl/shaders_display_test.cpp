/*
 * Checks on a live OpenGL context that gl::Subshader and gl::Shader own the names handed to them:
 * their destructors delete the names, and an OpenGL error raised by that ends the process with
 * status 1 and nothing on stderr.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>

#include "gl/shaders.h"
#include "support/glcontext.h"

namespace {

class ShaderTest : public support::GLTest {};

TEST_F(ShaderTest, DestructorsDeleteTheNames) {
    GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
    GLuint lone = glCreateShader(GL_FRAGMENT_SHADER);
    GLuint program = glCreateProgram();
    { gl::Subshader stage(lone); }
    EXPECT_FALSE(glIsShader(lone));
    {
        // The shader owns both stages, so leaving the block must free three names, not just the
        // program's.
        gl::Shader shader(program, std::make_unique<gl::Subshader>(vertex),
                          std::make_unique<gl::Subshader>(fragment));
    }
    EXPECT_FALSE(glIsShader(vertex));
    EXPECT_FALSE(glIsShader(fragment));
    EXPECT_FALSE(glIsProgram(program));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderTest, OpenGLErrorsOnReleaseStopTheProgram) {
    // Neither name is an object of its kind, so deleting it is an OpenGL error.
    EXPECT_EXIT({ gl::Subshader stage(987654); }, ::testing::ExitedWithCode(1), "^$");
    // With null stages, the program name is the only bad one.
    EXPECT_EXIT({ gl::Shader shader(987654, nullptr, nullptr); }, ::testing::ExitedWithCode(1),
                "^$");
}

}  // namespace
