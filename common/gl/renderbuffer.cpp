#include "gl/renderbuffer.h"

#include "gl/state.h"

namespace gl {

const GLenum RENDER_BUFFER_FORMATS[6] = {GL_RGB,
                                         GL_RGBA,
                                         GL_DEPTH_COMPONENT,
                                         GL_DEPTH_COMPONENT16,
                                         GL_DEPTH_COMPONENT24,
                                         GL_DEPTH_COMPONENT32};

namespace {

// The render buffer bound last; null when none is.
RenderBuffer* current = nullptr;

}  // namespace

RenderBuffer::RenderBuffer() {
    glGenRenderbuffersEXT(1, &id_);
    GL::check();
}

RenderBuffer::~RenderBuffer() {
    if (current == this) {
        current = nullptr;
    }
    // Deliberately unchecked: an error here stays pending for the next check anywhere.
    glDeleteRenderbuffersEXT(1, &id_);
}

}  // namespace gl
