#include "gl/fbo.h"

#include <cstdlib>

#include "gl/state.h"

namespace gl {

const GLenum SCREEN_COLOR_BUFFERS[4] = {GL_BACK, GL_AUX0, GL_AUX1, GL_AUX2};

namespace {

// The frame buffers bound last for drawing and for reading; null when none is.
FBO* currentDraw = nullptr;
FBO* currentRead = nullptr;

}  // namespace

FBO::FBO() : FBO(false) {}

FBO::FBO(bool screen) : screen_(screen) {
    if (screen) {
        id_ = 0;
        colors_.push_back(std::make_unique<Attachment>(this, GL_BACK));
    } else {
        glGenFramebuffersEXT(1, &id_);
        GL::check();
        GLint count = 0;
        glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS_EXT, &count);
        for (GLint i = 0; i < count; ++i) {
            colors_.push_back(std::make_unique<Attachment>(
                this, GL_COLOR_ATTACHMENT0_EXT + static_cast<GLenum>(i)));
        }
        stencil_ = std::make_unique<Attachment>(this, GL_STENCIL_ATTACHMENT_EXT);
        depth_ = std::make_unique<Attachment>(this, GL_DEPTH_ATTACHMENT_EXT);
    }
    drawBuffers_ = 15;
}

FBO::~FBO() {
    if (currentDraw == this) {
        currentDraw = nullptr;
    }
    if (currentRead == this) {
        currentRead = nullptr;
    }
    if (id_ != 0) {
        glDeleteFramebuffersEXT(1, &id_);
    }
    GL::check();
}

bool FBO::checkStatus() {
    GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
        // Incomplete, unsupported or unknown: an invalid status ends the process silently.
        std::exit(1);
    }
    return true;
}

}  // namespace gl
