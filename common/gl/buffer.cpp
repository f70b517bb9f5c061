#include "gl/buffer.h"

#include <cstdlib>

#include "gl/state.h"

namespace gl {

namespace {

// The buffer this module bound last, whatever its target; null when none is or it was unbound.
GLBuffer* current = nullptr;

// Usage hints by frequency (row) and access (column).
const GLenum USAGE_HINTS[3][3] = {
    {GL_STATIC_READ, GL_STATIC_COPY, GL_STATIC_DRAW},
    {GL_DYNAMIC_READ, GL_DYNAMIC_COPY, GL_DYNAMIC_DRAW},
    {GL_STREAM_READ, GL_STREAM_COPY, GL_STREAM_DRAW},
};

}  // namespace

GLBuffer::~GLBuffer() {
    if (current == this) {
        current = nullptr;
    }
    glDeleteBuffers(1, &id_);
    GL::check();
}

GLenum GLBuffer::usageOf(Storage frequency, Usage access) {
    auto row = static_cast<int32_t>(frequency);
    auto column = static_cast<int32_t>(access);
    if (row < 0 || row > 2 || column < 0 || column > 2) {
        // An invalid enumeration value ends the process silently.
        std::exit(1);
    }
    return USAGE_HINTS[row][column];
}

void GLBuffer::bind() {
    if (current == this) {
        return;
    }
    glBindBuffer(target_, id_);
    GL::check();
    current = this;
}

void GLBuffer::unbind() {
    if (current != this) {
        return;
    }
    glBindBuffer(target_, 0);
    current = nullptr;
}

void GLBuffer::setData(int32_t size, Storage frequency, Usage access, const void* data) {
    bind();
    GLenum hint = usageOf(frequency, access);
    glBufferData(target_, size, data, hint);
}

void GLBuffer::setSubData(int32_t offset, int32_t size, const void* data) {
    bind();
    glBufferSubData(target_, offset, size, data);
}

}  // namespace gl
