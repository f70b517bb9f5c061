/*
 * Supplies the messages of the shader exceptions and the teardown of compiled stages and linked
 * programs, whose OpenGL names are deleted with their owning objects, so a context must still be
 * current then.
 */
#include "gl/shaders.h"

#include <utility>

#include "gl/state.h"

namespace gl {

namespace {

// The program bound last; null when none is.
Shader* current = nullptr;

}  // namespace

CompileError::CompileError(const std::string& name, const std::string& log)
    : ShaderError("CompileError : Cannot compile " + name + "\nLOG :\n" + log) {}

LinkError::LinkError(const std::string& name)
    : ShaderError("LinkError : Cannot link shader (" + name + ")") {}

NotFoundUniformError::NotFoundUniformError(const std::string& uniform)
    : ShaderError("Not found uniform \"" + uniform + "\"") {}

Subshader::Subshader(GLuint id) : id_(id) {}

Subshader::~Subshader() {
    glDeleteShader(id_);
    GL::check();
}

Shader::Shader(GLuint id, std::unique_ptr<Subshader> vertex, std::unique_ptr<Subshader> fragment)
    : id_(id), vertex_(std::move(vertex)), fragment_(std::move(fragment)) {}

Shader::~Shader() {
    if (current == this) {
        current = nullptr;
    }
    // OpenGL only marks a stage for deletion while a program has it attached, so deleting stages
    // before the program is allowed; any stage still attached goes once glDeleteProgram detaches
    // it.
    fragment_.reset();
    vertex_.reset();
    glDeleteProgram(id_);
    for (Texture*& texture : textures_) {
        texture = nullptr;
    }
    textures_.clear();
    locations_.clear();
    GL::check();
}

}  // namespace gl
