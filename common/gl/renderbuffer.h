#pragma once

#include <GL/glew.h>

#include <cstdint>

namespace gl {

// OpenGL internal formats of RenderBuffer::Format, indexed by the member's value.
extern const GLenum RENDER_BUFFER_FORMATS[6];

// An OpenGL render buffer name (GL_EXT_framebuffer_object), deleted with the object.
class RenderBuffer {
  public:
    enum class Format : int32_t { RGB, RGBA, DEPTH, DEPTH16, DEPTH24, DEPTH32 };

    // Takes a new render buffer name; its storage is the caller's business.
    RenderBuffer();
    RenderBuffer(const RenderBuffer&) = delete;
    RenderBuffer& operator=(const RenderBuffer&) = delete;
    virtual ~RenderBuffer();

  protected:
    GLuint id_ = 0;
};

}  // namespace gl
