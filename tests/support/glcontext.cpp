#include "support/glcontext.h"

#include <GL/glew.h>
#include <SDL.h>

#include <stdexcept>
#include <string>

namespace support {

void openGLWindow() {
    static bool open = false;
    if (open) {
        return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (SDL_SetVideoMode(GL_WINDOW_WIDTH, GL_WINDOW_HEIGHT, 0, SDL_OPENGL) == nullptr) {
        throw std::runtime_error(std::string("SDL_SetVideoMode: ") + SDL_GetError());
    }
    GLenum status = glewInit();
    if (status != GLEW_OK) {
        throw std::runtime_error(std::string("glewInit: ") +
                                 reinterpret_cast<const char*>(glewGetErrorString(status)));
    }
    // A fresh context has no error pending; clear anything the set-up itself left behind so the
    // first GL::check of a test sees only that test's errors.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    open = true;
}

void GLTest::SetUp() {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_NO_THROW(openGLWindow());
}

}  // namespace support
