#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace gl {

class Texture;

// The exception of shader building; what() is its message.
class ShaderError : public std::runtime_error {
  public:
    explicit ShaderError(const std::string& message) : std::runtime_error(message) {}
};

// Three lines: what failed to compile, "LOG :", the compiler's log.
class CompileError : public ShaderError {
  public:
    CompileError(const std::string& name, const std::string& log);
};

class LinkError : public ShaderError {
  public:
    explicit LinkError(const std::string& name);
};

class NotFoundUniformError : public ShaderError {
  public:
    explicit NotFoundUniformError(const std::string& uniform);
};

// The line about a program being built from its two stage sources, and the text joining them.
// Each "%s" stands for a source name put in as text, never used as a format of its own.
inline constexpr char LOADING_SHADER_TEXT[] = "Loading shader %s + %s";
inline constexpr char SHADER_SOURCE_JOIN[] = " + ";

// One compiled shader stage; owns its OpenGL shader name.
class Subshader {
  public:
    // Takes over a shader name made elsewhere.
    explicit Subshader(GLuint id);
    Subshader(const Subshader&) = delete;
    Subshader& operator=(const Subshader&) = delete;
    virtual ~Subshader();

  protected:
    GLuint id_ = 0;
};

// A linked program of two stages, which it owns, and the textures it uses, which it does not.
class Shader {
  public:
    // Takes over a program name and its two stages (either may be null) made elsewhere.
    Shader(GLuint id, std::unique_ptr<Subshader> vertex, std::unique_ptr<Subshader> fragment);
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    // Releases the fragment stage before the vertex stage, then the program.
    virtual ~Shader();

  protected:
    GLuint id_ = 0;
    std::unique_ptr<Subshader> vertex_;
    std::unique_ptr<Subshader> fragment_;
    std::vector<Texture*> textures_;
    // Uniform locations looked up while building.
    std::vector<int32_t> locations_;
};

}  // namespace gl
