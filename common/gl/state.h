#pragma once

#include <GL/glew.h>

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace gl {

// The OpenGL layer's exception. Nothing throws it: OpenGL errors stop the program instead.
class GLError : public std::runtime_error {
  public:
    explicit GLError(const std::string& message) : std::runtime_error(message) {}
};

// Polygon rasterisation modes, blend equations and blend factors, in table order; a member's
// position in GL::BlendMode or GL::BlendFactor is its index in the matching table.
extern const GLenum POLYGON_MODES[3];
extern const GLenum BLEND_EQUATIONS[5];
extern const GLenum BLEND_FACTORS[11];

// The one place for OpenGL error checking and small render-state changes. Every operation works
// on the context current on the calling thread.
class GL {
  public:
    GL() = delete;

    enum class CullMode { NONE, FRONT, BACK, FRONT_AND_BACK };
    enum class BlendMode { ADD, SUBTRACT, REVERSE_SUBTRACT, MIN, MAX };
    enum class BlendFactor {
        ZERO,
        ONE,
        DST_COLOR,
        SRC_COLOR,
        ONE_MINUS_DST_COLOR,
        ONE_MINUS_SRC_COLOR,
        SRC_ALPHA,
        ONE_MINUS_SRC_ALPHA,
        DST_ALPHA,
        ONE_MINUS_DST_ALPHA,
        SRC_ALPHA_SATURATE
    };
    enum class Buffer { COLOR, DEPTH, STENCIL };

    // Switches the capabilities off in the order given; no error check follows.
    static void disable(std::initializer_list<GLenum> capabilities);

    // Returns when no OpenGL error is pending. Otherwise writes GLU's text for the first pending
    // error and a line feed to standard output and ends the process with status 1.
    static void check();
};

}  // namespace gl
