#pragma once

#include <GL/glew.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "gl/buffer.h"
#include "util/geometry/vec3.h"
#include "util/geometry/vec4.h"

namespace gl {

// The 64-byte vertex record of a VBO, in the layout VBO::draw gives OpenGL. Every float is NaN
// until set.
struct Vertex {
    util::geometry::vec4<float> position;
    util::geometry::vec3<float> normal;
    float unused1 = std::numeric_limits<float>::quiet_NaN();
    util::geometry::vec3<float> color;
    float unused2 = std::numeric_limits<float>::quiet_NaN();
    util::geometry::vec4<float> texCoord;
};

static_assert(sizeof(Vertex) == 64);
static_assert(offsetof(Vertex, position) == 0 && offsetof(Vertex, normal) == 16 &&
              offsetof(Vertex, color) == 32 && offsetof(Vertex, texCoord) == 48);

// A buffer of Vertex records bound to GL_ARRAY_BUFFER and drawn through the client arrays.
class VBO : public GLBuffer {
  public:
    VBO();

    // A new store holding count vertices; always with a draw hint.
    virtual void setVertices(Storage frequency, const void* vertices, int32_t count);
    // Overwrites count vertices from a byte offset (bytes, not vertices).
    virtual void updateVertices(int32_t offset, const void* vertices, int32_t count);
    // Draws count vertices from index first; the buffer stays bound.
    virtual void draw(GLenum mode, int32_t first, int32_t count);
};

// A vertex array with two VBOs filled and drawn in turn, so the buffer drawn is never the one
// just rewritten: after an upload, drawing shows the vertices of the upload before it.
class DoubleVBO {
  public:
    // Both buffers start with a store holding the initial vertices, so either can be drawn before
    // any upload has written it. The vertex count is fixed from here on.
    DoubleVBO(std::vector<Vertex> vertices, GLBuffer::Storage storage);
    DoubleVBO(const DoubleVBO&) = delete;
    DoubleVBO& operator=(const DoubleVBO&) = delete;
    virtual ~DoubleVBO() = default;

    // The vertices the next upload sends; writable, but of fixed length so that both stores keep
    // covering every vertex.
    std::span<Vertex> vertices() { return vertices_; }

    // Sends the vertex array to the buffer at the current index, then switches the index.
    virtual void upload();
    virtual void draw(GLenum mode, int32_t first, int32_t count);

  private:
    std::vector<Vertex> vertices_;
    VBO vbos_[2];
    int32_t current_ = 1;
    GLBuffer::Storage storage_;
};

}  // namespace gl
