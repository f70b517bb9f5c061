// Call-level checks that need entry points of the OpenGL 1.1 core, which GLEW does not route
// through its pointers: this executable defines glGetIntegerv, glTexImage2D and glGetError itself,
// which takes precedence over libGL's for the library linked into it, logs or fakes the call and
// passes it on to libGL's own.
#include <GL/glew.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gl/fbo.h"
#include "gl/glhook.h"
#include "gl/shaders.h"
#include "gl/texture.h"
#include "support/glcontext.h"

namespace {

// Finds the next definition of a symbol after this executable in the search order. A plain lookup
// by name could return the function defined below, which would then call itself without end.
template <typename Fn>
Fn real(const char* name) {
    // dlsym returns an object pointer, and the cast to a function pointer needs both to have the
    // same size.
    static_assert(sizeof(Fn) == sizeof(void*));
    void* symbol = dlsym(RTLD_NEXT, name);
    if (symbol == nullptr) {
        std::abort();
    }
    return reinterpret_cast<Fn>(symbol);
}

// What the interposed entry points log and fake while a test runs.
struct Spy {
    // Off except inside CallsTest::calls, so OpenGL calls made while a test prepares its objects
    // leave no trace in the log.
    bool logging = false;
    std::vector<std::string> log;
    // Without a value the driver answers. An empty vector is a value and fakes a driver that
    // reports zero formats.
    std::optional<std::vector<GLint>> compressedFormats;
    // Works the same way: 0 fakes a driver without colour attachments, while no value lets the
    // real count through.
    std::optional<GLint> maxColorAttachments;

    void add(const std::string& line) {
        if (logging) {
            log.push_back(line);
        }
    }
};

// Shared by the C entry points, which have no object to carry state, the GLEW hooks inside the
// tests and the fixture that resets it.
Spy spy;

// Gives upper-case digits without padding, so a null pointer becomes "0x0". Expected and logged
// lines both go through it and can be compared as text. The longest result, 18 characters and the
// terminator, fits the array.
std::string hex(uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

extern "C" {

// Answers from the fakes when they are set and from the driver otherwise. The count and the list
// of compressed formats come from the same vector, so a caller that sizes its array by the count
// gets a list that fits.
void glGetIntegerv(GLenum pname, GLint* data) {
    static auto forward = real<void (*)(GLenum, GLint*)>("glGetIntegerv");
    // Queries of other names are passed on without a log line, so they cannot disturb the exact
    // logs the tests compare.
    if (pname == GL_NUM_COMPRESSED_TEXTURE_FORMATS || pname == GL_COMPRESSED_TEXTURE_FORMATS ||
        pname == GL_MAX_COLOR_ATTACHMENTS_EXT) {
        spy.add("glGetIntegerv " + hex(pname));
    }
    if (spy.compressedFormats && pname == GL_NUM_COMPRESSED_TEXTURE_FORMATS) {
        *data = static_cast<GLint>(spy.compressedFormats->size());
    } else if (spy.compressedFormats && pname == GL_COMPRESSED_TEXTURE_FORMATS) {
        // Writes as many values as the fake holds; the caller must have made room for the count
        // reported above.
        std::copy(spy.compressedFormats->begin(), spy.compressedFormats->end(), data);
    } else if (spy.maxColorAttachments && pname == GL_MAX_COLOR_ATTACHMENTS_EXT) {
        *data = *spy.maxColorAttachments;
    } else {
        forward(pname, data);
    }
}

void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const void* pixels) {
    static auto forward =
        real<void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)>(
            "glTexImage2D");
    // The pixels are logged as an address, so a test can tell that the very same array was handed
    // on, not a copy of it.
    spy.add("glTexImage2D " + hex(target) + " level " + std::to_string(level) + " " +
            hex(static_cast<GLenum>(internalformat)) + " " + std::to_string(width) + "x" +
            std::to_string(height) + " pixels " + hex(reinterpret_cast<uintptr_t>(pixels)));
    forward(target, level, internalformat, width, height, border, format, type, pixels);
}

// Reading the error also clears it, so the real value goes back to the caller and is not looked at
// here.
GLenum glGetError() {
    static auto forward = real<GLenum (*)()>("glGetError");
    spy.add("glGetError");
    return forward();
}

}  // extern "C"

namespace {

using Log = std::vector<std::string>;

class CallsTest : public support::GLTest {
  protected:
    void SetUp() override {
        support::GLTest::SetUp();
        // Removes fakes and log lines, so that a test starts with the driver's own answers.
        spy = Spy();
    }
    void TearDown() override { spy = Spy(); }

    // Logs the calls made while the statement runs.
    template <typename F>
    Log calls(F&& statement) {
        // A log covers one statement: earlier lines are dropped first, and the result is a copy
        // that the next call of this method cannot change.
        spy.log.clear();
        spy.logging = true;
        statement();
        spy.logging = false;
        return spy.log;
    }
};

// The only test of this executable that makes a compressed RGB or RGBA choice, so the module's
// list of the driver's formats is still unread when it starts.
TEST_F(CallsTest, DriverListIsReadOnceAndDecidesBetweenS3TCAndGeneric) {
    gl::Texture2D texture(gl::Texture::IFormat::RGBA);
    using IFormat = gl::Texture::IFormat;
    const std::string count = "glGetIntegerv " + hex(GL_NUM_COMPRESSED_TEXTURE_FORMATS);
    const std::string list = "glGetIntegerv " + hex(GL_COMPRESSED_TEXTURE_FORMATS);

    // A driver that reports no format is asked again at every choice.
    spy.compressedFormats = std::vector<GLint>{};
    // With a count of zero the list itself is not requested, and the choice falls to the generic
    // format.
    EXPECT_EQ(calls([&] { EXPECT_EQ(texture.internalFormatOf(IFormat::RGB, true), 0x84EDu); }),
              (Log{count}));
    EXPECT_EQ(calls([&] { EXPECT_EQ(texture.internalFormatOf(IFormat::RGBA, true), 0x84EEu); }),
              (Log{count}));

    // The other compressed formats never look at the list.
    EXPECT_EQ(calls([&] { texture.internalFormatOf(IFormat::ALPHA, true); }), Log{});

    // A list without the S3TC formats gives the generic ones, and is read once only.
    spy.compressedFormats = std::vector<GLint>{0x8C48, 0x84ED};
    // The count is now 2, so the list is fetched as well. It lacks the S3TC format, and the answer
    // stays 0x84ED.
    EXPECT_EQ(calls([&] { EXPECT_EQ(texture.internalFormatOf(IFormat::RGB, true), 0x84EDu); }),
              (Log{count, list}));
    // The fake driver now offers other formats, but the list already read stays in force: the
    // answers do not change and no query is logged.
    spy.compressedFormats = std::vector<GLint>{0x83F0, 0x83F3};
    EXPECT_EQ(calls([&] { EXPECT_EQ(texture.internalFormatOf(IFormat::RGBA, true), 0x84EEu); }),
              Log{});
    EXPECT_EQ(calls([&] { EXPECT_EQ(texture.internalFormatOf(IFormat::RGB, true), 0x84EDu); }),
              Log{});
    // 0x8C48 is in the first faked list and not in the second, so a true result shows that the
    // first is the one kept.
    EXPECT_TRUE(gl::Texture::isCompressedFormatSupported(0x8C48));
}

TEST_F(CallsTest, CubeMapGivesTheFacesInOrderTheSamePixels) {
    gl::CubeMap cube(gl::Texture::IFormat::RGBA);
    std::vector<uint8_t> pixels(2 * 2 * 4, 9);
    // GLEW reaches this function through a pointer, so a hook can log it; the 1.1 core functions
    // need the definitions above instead.
    GLHook<&__glewGenerateMipmapEXT> hook([&](auto forward, GLenum target) {
        spy.add("glGenerateMipmapEXT " + hex(target));
        forward(target);
    });
    // Builds the six lines expected for one level, in the order of the face constants and with the
    // same pixel address in each.
    auto faces = [&](int level) {
        Log expected;
        for (GLenum face : {0x8515, 0x8516, 0x8517, 0x8518, 0x8519, 0x851A}) {
            expected.push_back("glTexImage2D " + hex(face) + " level " + std::to_string(level) +
                               " " + hex(GL_RGBA) + " 2x2 pixels " +
                               hex(reinterpret_cast<uintptr_t>(pixels.data())));
        }
        return expected;
    };
    Log log = calls([&] {
        cube.setImage(0, 2, 2, gl::Texture::Format::RGBA, gl::Texture::Type::UNSIGNED_BYTE,
                      pixels.data(), true);
    });
    Log expected = faces(0);
    // Mipmaps are generated once, after the sixth face, and two error checks follow. Without
    // mipmaps, as in the second call below, a single check remains.
    expected.insert(expected.end(), {"glGenerateMipmapEXT " + hex(GL_TEXTURE_CUBE_MAP),
                                     "glGetError", "glGetError"});
    EXPECT_EQ(log, expected);

    // No size shortcut, and the level asked for is the level given.
    log = calls([&] {
        cube.setImage(1, 2, 2, gl::Texture::Format::RGBA, gl::Texture::Type::UNSIGNED_BYTE,
                      pixels.data(), false);
    });
    expected = faces(1);
    expected.push_back("glGetError");
    EXPECT_EQ(log, expected);
}

class ProbeShader : public gl::Shader {
  public:
    using Shader::Shader;
    // Puts the texture straight into the shader's list, so the test needs no linked program with a
    // sampler.
    void use(gl::Texture* texture) { textures_.push_back(texture); }
};

TEST_F(CallsTest, ShaderReleasesTheSecondStageFirstAndChecksAfterEachDeletion) {
    GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
    GLuint program = glCreateProgram();
    gl::Texture2D texture(gl::Texture::IFormat::RGBA);
    uint8_t pixel[4] = {1, 2, 3, 4};
    // glIsTexture is false for a name that was never bound. Giving the texture an image makes it a
    // real object, so that the last check of this test can fail if the shader deletes it.
    texture.setImage(0, 1, 1, gl::Texture::Format::RGBA, gl::Texture::Type::UNSIGNED_BYTE, pixel,
                     false);
    auto shader = std::make_unique<ProbeShader>(program, std::make_unique<gl::Subshader>(vertex),
                                                std::make_unique<gl::Subshader>(fragment));
    shader->use(&texture);

    GLHook<&__glewDeleteShader> deleteShader([](auto forward, GLuint name) {
        spy.add("glDeleteShader " + std::to_string(name));
        forward(name);
    });
    GLHook<&__glewDeleteProgram> deleteProgram([](auto forward, GLuint name) {
        spy.add("glDeleteProgram " + std::to_string(name));
        forward(name);
    });
    Log log = calls([&] { shader.reset(); });
    EXPECT_EQ(log, (Log{"glDeleteShader " + std::to_string(fragment), "glGetError",
                        "glDeleteShader " + std::to_string(vertex), "glGetError",
                        "glDeleteProgram " + std::to_string(program), "glGetError"}));
    // OpenGL keeps a deleted shader alive while it is attached to a program, so the names are
    // queried after the program is gone too.
    EXPECT_FALSE(glIsShader(vertex));
    EXPECT_FALSE(glIsShader(fragment));
    EXPECT_FALSE(glIsProgram(program));
    EXPECT_TRUE(glIsTexture(texture.id())) << "the shader does not own its textures";
}

TEST_F(CallsTest, ShaderSkipsAnAbsentStage) {
    GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    GLuint program = glCreateProgram();
    auto shader =
        std::make_unique<gl::Shader>(program, std::make_unique<gl::Subshader>(vertex), nullptr);
    GLHook<&__glewDeleteShader> deleteShader([](auto forward, GLuint name) {
        spy.add("glDeleteShader " + std::to_string(name));
        forward(name);
    });
    Log log = calls([&] { shader.reset(); });
    // The second glGetError belongs to the deletion of the program, which this test does not hook.
    // The missing stage adds neither a deletion nor a check.
    EXPECT_EQ(log, (Log{"glDeleteShader " + std::to_string(vertex), "glGetError", "glGetError"}));
}

TEST_F(CallsTest, WindowFrameBufferMakesNoCallButTheFinalCheck) {
    // Optional, so that construction and destruction can be logged apart.
    std::optional<gl::FBO> screen;
    GLHook<&__glewDeleteFramebuffersEXT> deleteFrameBuffers(
        [](auto forward, GLsizei n, const GLuint* names) {
            spy.add("glDeleteFramebuffersEXT");
            forward(n, names);
        });
    GLHook<&__glewGenFramebuffersEXT> genFrameBuffers([](auto forward, GLsizei n, GLuint* names) {
        spy.add("glGenFramebuffersEXT");
        forward(n, names);
    });
    EXPECT_EQ(calls([&] { screen.emplace(true); }), Log{});
    // The object lives only inside the lambda, so this one log holds its construction, up to the
    // query of the attachment count, and then its destruction.
    EXPECT_EQ(calls([&] { gl::FBO own; }),
              (Log{"glGenFramebuffersEXT", "glGetError",
                   "glGetIntegerv " + hex(GL_MAX_COLOR_ATTACHMENTS_EXT), "glDeleteFramebuffersEXT",
                   "glGetError"}));
    EXPECT_EQ(calls([&] { screen.reset(); }), Log{"glGetError"});
}

class ProbeFBO : public gl::FBO {
  public:
    std::vector<GLenum> colorPoints() const {
        std::vector<GLenum> points;
        for (const auto& color : colors_) {
            points.push_back(color->point);
        }
        return points;
    }
};

// The count is read anew for each object: the first sees 4 and gets 0x8CE0 to 0x8CE3, the second
// sees 0 and gets no points.
TEST_F(CallsTest, ColourPointsFollowTheDriversCount) {
    spy.maxColorAttachments = 4;
    ProbeFBO four;
    EXPECT_EQ(four.colorPoints(), (std::vector<GLenum>{0x8CE0, 0x8CE1, 0x8CE2, 0x8CE3}));
    spy.maxColorAttachments = 0;
    ProbeFBO none;
    EXPECT_TRUE(none.colorPoints().empty());
}

}  // namespace
