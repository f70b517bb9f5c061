#pragma once

#include <GL/glew.h>

#include <cstdint>

namespace gl {

// One OpenGL buffer object: owns its name, binds it through the module's record of the buffer
// bound last, fills it and deletes it. A subclass's constructor gives the name and the target.
class GLBuffer {
  public:
    // How often the data changes.
    enum class Storage : int32_t { STATIC = 0, DYNAMIC = 1, STREAM = 2 };
    // How the data is accessed.
    enum class Usage : int32_t { READ = 0, COPY = 1, DRAW = 2 };

    GLBuffer(const GLBuffer&) = delete;
    GLBuffer& operator=(const GLBuffer&) = delete;
    virtual ~GLBuffer();

    // The OpenGL usage hint for a frequency and an access; any other value stops the program.
    virtual GLenum usageOf(Storage frequency, Usage access);
    // Skips the OpenGL call when this buffer is the one bound last, whatever the target.
    virtual void bind();
    // Unbinds only when this buffer is the one bound last.
    virtual void unbind();
    // A new store of size bytes, filled from data unless data is null.
    virtual void setData(int32_t size, Storage frequency, Usage access, const void* data);
    virtual void setSubData(int32_t offset, int32_t size, const void* data);

  protected:
    GLBuffer() = default;

    GLuint id_ = 0;
    GLenum target_ = 0;
};

}  // namespace gl
