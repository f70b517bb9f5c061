/*
 * Holds the tables that turn enumeration positions into OpenGL constants, plus the error check
 * that ends the process at the first pending error.
 */
#include "gl/state.h"

#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>

namespace gl {

const GLenum POLYGON_MODES[3] = {GL_POINT, GL_LINE, GL_FILL};
const GLenum BLEND_EQUATIONS[5] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN,
                                   GL_MAX};
const GLenum BLEND_FACTORS[11] = {GL_ZERO,
                                  GL_ONE,
                                  GL_DST_COLOR,
                                  GL_SRC_COLOR,
                                  GL_ONE_MINUS_DST_COLOR,
                                  GL_ONE_MINUS_SRC_COLOR,
                                  GL_SRC_ALPHA,
                                  GL_ONE_MINUS_SRC_ALPHA,
                                  GL_DST_ALPHA,
                                  GL_ONE_MINUS_DST_ALPHA,
                                  GL_SRC_ALPHA_SATURATE};

void GL::disable(std::initializer_list<GLenum> capabilities) {
    for (GLenum capability : capabilities) {
        glDisable(capability);
    }
}

void GL::check() {
    // Reading the flag also clears it. The error need not come from the call just before: anything
    // left unchecked since the last check, such as a rejected capability in disable, surfaces
    // here.
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) {
        return;
    }
    const GLubyte* text = gluErrorString(error);
    if (text != nullptr) {
        std::printf("%s\n", reinterpret_cast<const char*>(text));
    } else {
        // GLU has no text for codes it doesn't know, so the number is printed padded to four hex
        // digits: 0x506 would appear as 0x0506.
        std::printf("OpenGL error 0x%04X\n", static_cast<unsigned>(error));
    }
    std::fflush(stdout);
    std::exit(1);
}

}  // namespace gl
