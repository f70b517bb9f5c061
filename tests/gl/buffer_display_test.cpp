/*
 * Checks the OpenGL calls that gl::GLBuffer makes and the state they leave behind, on a live
 * context. The fixture hooks glBindBuffer and logs each call before passing it on, so a test can
 * compare the calls with what glGetIntegerv says is bound. The bind tests describe one shared
 * record of the buffer bound last: bind() and unbind() consult it, and a destructor clears it when
 * it names the dying buffer. The remaining tests read the store back or run in a child process,
 * where a bad usage value ends the process.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "gl/buffer.h"
#include "gl/glhook.h"
#include "support/glcontext.h"

namespace {

using Storage = gl::GLBuffer::Storage;
using Usage = gl::GLBuffer::Usage;

// A buffer of some target with its name in view; the library itself only makes VBOs.
class ProbeBuffer : public gl::GLBuffer {
  public:
    // Fills the base's target and name directly. glGenBuffers only reserves a name; the buffer
    // object itself comes into being at the first bind.
    explicit ProbeBuffer(GLenum target) {
        target_ = target;
        glGenBuffers(1, &id_);
    }
    GLuint name() const { return id_; }
};

// If the query fails, -1 stays and turns into 0xFFFFFFFF, which cannot pass for the 0 of an
// unbound target.
GLuint bindingOf(GLenum bindingQuery) {
    GLint name = -1;
    glGetIntegerv(bindingQuery, &name);
    return static_cast<GLuint>(name);
}

// The size, usage hint and contents of the store of a buffer.
struct Store {
    GLint size = -1;
    GLint usage = -1;
    std::vector<unsigned char> bytes;
};

// Binds with plain OpenGL, past the wrapper's record, and leaves the buffer bound. Under
// GLBufferTest this bind is logged too, so count binds before calling it. A failed size query
// would leave -1, and the resize would then throw.
Store storeOf(const ProbeBuffer& buffer, GLenum target) {
    Store store;
    glBindBuffer(target, buffer.name());
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &store.size);
    glGetBufferParameteriv(target, GL_BUFFER_USAGE, &store.usage);
    store.bytes.resize(static_cast<size_t>(store.size));
    glGetBufferSubData(target, 0, store.size, store.bytes.data());
    return store;
}

class GLBufferTest : public support::GLTest {
  protected:
    // Every real glBindBuffer call while the test runs, as (target, name).
    std::vector<std::pair<GLenum, GLuint>> binds_;
    // Optional because it can be set only once the base SetUp has run. Declared after binds_, so
    // it is destroyed first, while the vector its callback writes to still exists.
    std::optional<GLHook<&__glewBindBuffer>> hook_;

    void SetUp() override {
        support::GLTest::SetUp();
        hook_.emplace([this](auto real, GLenum target, GLuint name) {
            binds_.emplace_back(target, name);
            real(target, name);
        });
    }
};

TEST_F(GLBufferTest, SecondBindOfTheSameBufferMakesNoCall) {
    ProbeBuffer a(GL_ARRAY_BUFFER);
    a.bind();
    a.bind();
    ASSERT_EQ(binds_.size(), 1u);
    EXPECT_EQ(binds_[0], std::make_pair(GLenum(GL_ARRAY_BUFFER), a.name()));
    EXPECT_EQ(bindingOf(GL_ARRAY_BUFFER_BINDING), a.name());
}

// At the third bind OpenGL still has a on its own target, yet the call is made again: the record
// holds one buffer, whatever its target, and b has replaced a in it.
TEST_F(GLBufferTest, OneRecordForAllTargets) {
    ProbeBuffer a(GL_ARRAY_BUFFER);
    ProbeBuffer b(GL_ELEMENT_ARRAY_BUFFER);
    a.bind();
    b.bind();
    a.bind();
    std::vector<std::pair<GLenum, GLuint>> expected = {{GL_ARRAY_BUFFER, a.name()},
                                                       {GL_ELEMENT_ARRAY_BUFFER, b.name()},
                                                       {GL_ARRAY_BUFFER, a.name()}};
    EXPECT_EQ(binds_, expected);
}

TEST_F(GLBufferTest, UnbindActsOnlyOnTheBufferBoundLast) {
    ProbeBuffer a(GL_ARRAY_BUFFER);
    ProbeBuffer b(GL_ELEMENT_ARRAY_BUFFER);
    a.bind();
    b.bind();
    // Drops the two binds of the setup, so that what follows counts the unbind calls alone.
    binds_.clear();

    a.unbind();
    EXPECT_TRUE(binds_.empty());
    EXPECT_EQ(bindingOf(GL_ARRAY_BUFFER_BINDING), a.name()) << "OpenGL still has it bound";

    b.unbind();
    std::vector<std::pair<GLenum, GLuint>> expected = {{GL_ELEMENT_ARRAY_BUFFER, 0u}};
    EXPECT_EQ(binds_, expected);
    EXPECT_EQ(bindingOf(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0u);

    b.bind();
    EXPECT_EQ(binds_.size(), 2u) << "the record was cleared, so binding calls OpenGL again";
}

TEST_F(GLBufferTest, DeletingTheCurrentBufferClearsTheRecord) {
    // The successor is built in the same storage, so a stale record would name it too.
    std::optional<ProbeBuffer> slot;
    slot.emplace(GL_ARRAY_BUFFER);
    const void* address = &*slot;
    slot->bind();
    slot.reset();
    slot.emplace(GL_ARRAY_BUFFER);
    // The test means something only if the new buffer really has the old address, so it stops here
    // otherwise.
    ASSERT_EQ(&*slot, address);
    binds_.clear();

    slot->bind();
    ASSERT_EQ(binds_.size(), 1u);
    EXPECT_EQ(bindingOf(GL_ARRAY_BUFFER_BINDING), slot->name());
}

TEST_F(GLBufferTest, DeletingAnotherBufferKeepsTheRecord) {
    ProbeBuffer a(GL_ARRAY_BUFFER);
    a.bind();
    { ProbeBuffer other(GL_ARRAY_BUFFER); }
    a.bind();
    EXPECT_EQ(binds_.size(), 1u);
}

// glIsBuffer is false for a name that was never bound, so the buffer is bound before the first
// check.
TEST_F(GLBufferTest, DestructorDeletesTheName) {
    GLuint name = 0;
    {
        ProbeBuffer a(GL_ARRAY_BUFFER);
        a.bind();
        name = a.name();
        ASSERT_TRUE(glIsBuffer(name));
    }
    EXPECT_FALSE(glIsBuffer(name));
}

TEST_F(GLBufferTest, UsageOfEveryFrequencyAndAccess) {
    ProbeBuffer a(GL_ARRAY_BUFFER);
    // The row is the frequency and the column the access: frequency 1 with access 2 must give
    // 0x88E8.
    const GLenum expected[3][3] = {
        {0x88E5, 0x88E6, 0x88E4},
        {0x88E9, 0x88EA, 0x88E8},
        {0x88E1, 0x88E2, 0x88E0},
    };
    for (int32_t frequency = 0; frequency < 3; ++frequency) {
        for (int32_t access = 0; access < 3; ++access) {
            EXPECT_EQ(a.usageOf(Storage(frequency), Usage(access)), expected[frequency][access])
                << frequency << ", " << access;
        }
    }
}

TEST_F(GLBufferTest, UsageOutOfRangeStopsSilently) {
    ProbeBuffer a(GL_ARRAY_BUFFER);
    // Each pair breaks one bound and keeps the other value valid. A check of a flat index alone, 3
    // * frequency + access, would let {0, 3} through as 3 and {2, -1} as 5.
    const std::pair<int32_t, int32_t> invalid[] = {{3, 0}, {0, 3}, {-1, 2}, {2, -1}};
    for (auto [frequency, access] : invalid) {
        // The call runs in a child process, so its exit does not end the test run. The pattern
        // "^$" demands that nothing is written to stderr.
        EXPECT_EXIT(a.usageOf(Storage(frequency), Usage(access)), ::testing::ExitedWithCode(1),
                    "^$")
            << frequency << ", " << access;
    }
    EXPECT_EXIT(a.setData(4, Storage(3), Usage::DRAW, nullptr), ::testing::ExitedWithCode(1), "^$");
}

TEST_F(GLBufferTest, SetDataGivesANewStoreWithTheHint) {
    ProbeBuffer a(GL_ARRAY_BUFFER);
    const std::array<unsigned char, 6> bytes = {1, 2, 3, 4, 5, 6};
    a.setData(6, Storage::STREAM, Usage::READ, bytes.data());
    Store store = storeOf(a, GL_ARRAY_BUFFER);
    EXPECT_EQ(store.size, 6);
    EXPECT_EQ(store.usage, GL_STREAM_READ);
    EXPECT_EQ(store.bytes, std::vector<unsigned char>(bytes.begin(), bytes.end()));

    // Without data OpenGL leaves the contents undefined, so only size and hint are compared.
    a.setData(3, Storage::DYNAMIC, Usage::DRAW, nullptr);
    store = storeOf(a, GL_ARRAY_BUFFER);
    EXPECT_EQ(store.size, 3);
    EXPECT_EQ(store.usage, GL_DYNAMIC_DRAW);
}

TEST_F(GLBufferTest, SetSubDataReplacesBytesFromTheOffset) {
    ProbeBuffer a(GL_ELEMENT_ARRAY_BUFFER);
    const std::array<unsigned char, 6> bytes = {1, 2, 3, 4, 5, 6};
    a.setData(6, Storage::STATIC, Usage::COPY, bytes.data());
    const std::array<unsigned char, 2> patch = {9, 8};
    // Offset 3 and length 2 cover the values 4 and 5; the 6 behind them and the usage hint must
    // survive.
    a.setSubData(3, 2, patch.data());
    Store store = storeOf(a, GL_ELEMENT_ARRAY_BUFFER);
    EXPECT_EQ(store.usage, GL_STATIC_COPY);
    EXPECT_EQ(store.bytes, (std::vector<unsigned char>{1, 2, 3, 9, 8, 6}));
}

// The first setData binds the buffer and leaves it in the record, so the two later fills find it
// there and add no bind.
TEST_F(GLBufferTest, FillingBindsOnlyWhenNeeded) {
    ProbeBuffer a(GL_ARRAY_BUFFER);
    const std::array<unsigned char, 4> bytes = {1, 2, 3, 4};
    a.setData(4, Storage::STATIC, Usage::DRAW, bytes.data());
    a.setSubData(0, 4, bytes.data());
    a.setData(4, Storage::STATIC, Usage::DRAW, bytes.data());
    EXPECT_EQ(binds_.size(), 1u);
}

}  // namespace
