/*
 * Checks how gl::FBO sets up its attachment points, judges completeness and cleans up, with a
 * short look at gl::RenderBuffer. The probe classes expose protected members, so the tests can
 * compare an object's own fields with what OpenGL reports. Attachments and bindings are made with
 * plain OpenGL calls, since checkStatus() looks at the bound frame buffer and not at the object.
 * Cases that must end the process run in a child process and must print nothing to stderr.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gl/fbo.h"
#include "gl/glhook.h"
#include "gl/renderbuffer.h"
#include "gl/texture.h"
#include "support/glcontext.h"

namespace {

using gl::FBO;

class ProbeFBO : public FBO {
  public:
    using FBO::FBO;
    GLuint name() const { return id_; }
    bool screen() const { return screen_; }
    int32_t drawBuffers() const { return drawBuffers_; }
    std::vector<GLenum> colorPoints() const {
        std::vector<GLenum> points;
        for (const auto& color : colors_) {
            points.push_back(color->point);
        }
        return points;
    }
    // Colours first, then stencil and depth. The last two are null for the window's frame buffer,
    // so check them before following the pointers.
    std::vector<const Attachment*> attachments() const {
        std::vector<const Attachment*> all;
        for (const auto& color : colors_) {
            all.push_back(color.get());
        }
        all.push_back(stencil_.get());
        all.push_back(depth_.get());
        return all;
    }
    const Attachment* stencil() const { return stencil_.get(); }
    const Attachment* depth() const { return depth_.get(); }
};

class ProbeRenderBuffer : public gl::RenderBuffer {
  public:
    GLuint name() const { return id_; }
};

// Leaves GL_INVALID_ENUM pending.
void makeError() { glEnable(0xFFFF); }

class FBOTest : public support::GLTest {};

TEST_F(FBOTest, WindowFrameBufferHasOnlyTheBackBuffer) {
    ProbeFBO screen(true);
    EXPECT_EQ(screen.name(), 0u);
    EXPECT_TRUE(screen.screen());
    EXPECT_EQ(screen.colorPoints(), (std::vector<GLenum>{GL_BACK}));
    EXPECT_EQ(screen.stencil(), nullptr);
    EXPECT_EQ(screen.depth(), nullptr);
    EXPECT_EQ(screen.drawBuffers(), 15);
}

TEST_F(FBOTest, OwnFrameBufferListsTheDriversAttachmentPoints) {
    GLint count = 0;
    glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS_EXT, &count);
    // With a count of zero the two lists compared below would both be empty and prove nothing.
    ASSERT_GT(count, 0);
    ProbeFBO fbo;
    EXPECT_NE(fbo.name(), 0u);
    EXPECT_FALSE(fbo.screen());
    EXPECT_EQ(fbo.drawBuffers(), 15);
    std::vector<GLenum> expected;
    for (GLint i = 0; i < count; ++i) {
        // The colour attachment constants are consecutive, so point i is the first one plus i.
        expected.push_back(GL_COLOR_ATTACHMENT0_EXT + i);
    }
    EXPECT_EQ(fbo.colorPoints(), expected);
    // These two must stop the test when they fail, because the loop below follows both pointers.
    ASSERT_NE(fbo.stencil(), nullptr);
    ASSERT_NE(fbo.depth(), nullptr);
    EXPECT_EQ(fbo.stencil()->point, static_cast<GLenum>(GL_STENCIL_ATTACHMENT_EXT));
    EXPECT_EQ(fbo.depth()->point, static_cast<GLenum>(GL_DEPTH_ATTACHMENT_EXT));
    for (const FBO::Attachment* attachment : fbo.attachments()) {
        EXPECT_EQ(attachment->fbo, &fbo);
        EXPECT_EQ(attachment->texture, nullptr);
        EXPECT_EQ(attachment->renderBuffer, nullptr);
        EXPECT_EQ(attachment->level, -1);
        EXPECT_EQ(attachment->layer, -1);
        EXPECT_EQ(attachment->face, -1);
    }
    // Starts at -1 so that a query that writes nothing cannot pass for the window's frame buffer,
    // 0.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_EQ(bound, 0) << "construction binds nothing";
}

TEST_F(FBOTest, FrameBufferWithAColourTextureIsComplete) {
    ProbeFBO fbo;
    gl::Texture2D texture(gl::Texture::IFormat::RGBA);
    // A null pointer still allocates the 4x4 image. Without an image the attachment would be
    // incomplete.
    texture.setImage(0, 4, 4, gl::Texture::Format::RGBA, gl::Texture::Type::UNSIGNED_BYTE, nullptr,
                     false);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo.name());
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                              texture.id(), 0);
    EXPECT_TRUE(fbo.checkStatus());
    // Returns to the window's frame buffer before fbo and texture are destroyed.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FBOTest, CheckStatusTestsTheFrameBufferBoundNow) {
    // The object's own frame buffer has no attachment, but the window's is bound and complete.
    ProbeFBO fbo;
    EXPECT_TRUE(fbo.checkStatus());
}

TEST_F(FBOTest, FrameBufferWithoutAttachmentsStopsSilently) {
    ProbeFBO fbo;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo.name());
    // The bound frame buffer has no image attached, which OpenGL reports as incomplete. The exit
    // happens in the child process, so the test itself goes on.
    EXPECT_EXIT(fbo.checkStatus(), ::testing::ExitedWithCode(1), "^$");
}

TEST_F(FBOTest, EveryStatusButCompleteStopsSilently) {
    ProbeFBO fbo;
    // The value for complete, 0x8CD5, is left out, while its neighbours 0x8CD4 and 0x8CD6 are in.
    // OpenGL returns 0 when the query itself fails.
    const GLenum statuses[] = {0x8CD6, 0x8CD7, 0x8CD8, 0x8CD9, 0x8CDA,
                               0x8CDB, 0x8CDC, 0x8CDD, 0,      0x8CD4};
    for (GLenum status : statuses) {
        // Replaces the answer without asking the driver, so states that are hard to produce for
        // real can be tested.
        GLHook<&__glewCheckFramebufferStatusEXT> fake([status](auto, GLenum) { return status; });
        EXPECT_EXIT(fbo.checkStatus(), ::testing::ExitedWithCode(1), "^$") << status;
    }
}

TEST_F(FBOTest, DestructorDeletesTheName) {
    GLuint name = 0;
    {
        ProbeFBO fbo;
        name = fbo.name();
        // A generated name becomes a frame buffer object at its first bind; without it
        // glIsFramebufferEXT would be false from the start.
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, name);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        ASSERT_TRUE(glIsFramebufferEXT(name));
    }
    EXPECT_FALSE(glIsFramebufferEXT(name));
}

TEST_F(FBOTest, DestructorsCheckForErrors) {
    // The object is destroyed at the closing brace, inside the statement and with the error
    // pending. The error is raised in the child process, so it does not reach the second case or
    // later tests.
    EXPECT_EXIT(
        {
            ProbeFBO screen(true);
            makeError();
        },
        ::testing::ExitedWithCode(1), "^$");
    EXPECT_EXIT(
        {
            ProbeFBO fbo;
            makeError();
        },
        ::testing::ExitedWithCode(1), "^$");
}

TEST_F(FBOTest, RenderBufferDestructorDeletesTheNameWithoutACheck) {
    GLuint name = 0;
    {
        ProbeRenderBuffer renderBuffer;
        name = renderBuffer.name();
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, name);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
        ASSERT_TRUE(glIsRenderbufferEXT(name));
        // Raised just before the destructor runs: a check there would end the process or use up
        // the error.
        makeError();
    }
    EXPECT_FALSE(glIsRenderbufferEXT(name));
    // This read also clears the error, so it does not leak into later checks.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM)) << "the error is still pending";
}

}  // namespace
