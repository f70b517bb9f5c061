#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace gl {

class Texture;
class RenderBuffer;

// The window's colour buffers: the back buffer and three auxiliary buffers.
extern const GLenum SCREEN_COLOR_BUFFERS[4];

// A frame buffer (GL_EXT_framebuffer_object), or the window's own frame buffer, with the list of
// its attachment points fixed at construction.
class FBO {
  public:
    enum class Component : int32_t { COLOR, STENCIL, DEPTH };

    // One attachment point of a frame buffer and what is attached there; created by its FBO.
    class Attachment {
      public:
        Attachment(FBO* owner, GLenum attachmentPoint) : fbo(owner), point(attachmentPoint) {}

        FBO* fbo = nullptr;
        // What is attached: a texture or a render buffer, neither while nothing is.
        Texture* texture = nullptr;
        RenderBuffer* renderBuffer = nullptr;
        GLenum point = 0xFFFFFFFFu;
        // The texture level, layer (3D texture) and cube-map face attached; -1 while unused.
        int32_t level = -1;
        int32_t layer = -1;
        int32_t face = -1;
    };

    // A frame buffer object of its own.
    FBO();
    // The window's frame buffer when screen is true: no name, one colour point GL_BACK, no
    // OpenGL call. Neither constructor binds.
    explicit FBO(bool screen);
    FBO(const FBO&) = delete;
    FBO& operator=(const FBO&) = delete;
    virtual ~FBO();

    // True for a complete frame buffer bound at the time of the call; any other status stops
    // the program.
    bool checkStatus();

  protected:
    GLuint id_ = 0;
    // Bit i selects colour point i (for the window, SCREEN_COLOR_BUFFERS[i]) as a draw buffer.
    int32_t drawBuffers_ = 0;
    bool screen_ = false;
    std::vector<std::unique_ptr<Attachment>> colors_;
    std::unique_ptr<Attachment> stencil_;
    std::unique_ptr<Attachment> depth_;
};

}  // namespace gl
