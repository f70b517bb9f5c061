/*
 * Moves 64-byte vertex records into OpenGL array buffers and draws them through the client arrays.
 * Setting vertices sizes the store and then fills it, while updating writes into the store already
 * there, so setting has to come first. The double buffer keeps two such buffers and one index,
 * which upload writes through and then flips, and which draw reads.
 */
#include "gl/vbo.h"

#include <cstdint>
#include <utility>

#include "gl/state.h"

namespace gl {

namespace {

constexpr int32_t VERTEX_SIZE = sizeof(Vertex);

// Client-array pointers are byte offsets into the bound buffer.
const void* byteOffset(std::uintptr_t bytes) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the offset travels as a pointer in GL's API
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

VBO::VBO() {
    target_ = GL_ARRAY_BUFFER;
    glGenBuffers(1, &id_);
    GL::check();
}

void VBO::setVertices(Storage frequency, const void* vertices, int32_t count) {
    setData(count * VERTEX_SIZE, frequency, Usage::DRAW, nullptr);
    setSubData(0, count * VERTEX_SIZE, vertices);
}

void VBO::updateVertices(int32_t offset, const void* vertices, int32_t count) {
    setSubData(offset, count * VERTEX_SIZE, vertices);
}

void VBO::draw(GLenum mode, int32_t first, int32_t count) {
    // The pointer calls below record the buffer bound at that moment, so binding comes first. With
    // a stride of 64, the colour of vertex 2 starts at byte 2 * 64 + 32 = 160.
    bind();
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_FLOAT, VERTEX_SIZE, byteOffset(32));
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, VERTEX_SIZE, byteOffset(16));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(4, GL_FLOAT, VERTEX_SIZE, byteOffset(48));
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(4, GL_FLOAT, VERTEX_SIZE, byteOffset(0));
    glDrawArrays(mode, first, count);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

DoubleVBO::DoubleVBO(std::vector<Vertex> vertices, GLBuffer::Storage storage)
    : vertices_(std::move(vertices)), storage_(storage) {
    auto count = static_cast<int32_t>(vertices_.size());
    for (VBO& vbo : vbos_) {
        vbo.setVertices(storage_, vertices_.data(), count);
    }
}

void DoubleVBO::upload() {
    vbos_[current_].setVertices(storage_, vertices_.data(), static_cast<int32_t>(vertices_.size()));
    // From index 1, the first upload fills buffer 1 and drawing turns to buffer 0 with the initial
    // vertices; after the second, drawing shows the first upload.
    current_ = 1 - current_;
}

void DoubleVBO::draw(GLenum mode, int32_t first, int32_t count) {
    vbos_[current_].draw(mode, first, count);
}

}  // namespace gl
