/*
 * Pins the exact text that gl::ShaderError and its subclasses return from what(), and checks that
 * the subclasses can be caught through their base classes. No OpenGL context is needed.
 */
#include "gl/shaders.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>

namespace {

TEST(ShaderErrorTest, MessagesCarryTheNamesAsText) {
    struct Case {
        // Held by value as the base class, so a subclass object is sliced when the table is built.
        // The full message must therefore be stored in the base, not put together by a subclass.
        gl::ShaderError error;
        std::string message;
    };
    const Case cases[] = {
        {gl::ShaderError("anything"), "anything"},
        {gl::CompileError("data/shaders/plain.fs", "0:3(1): error: syntax error\n"),
         "CompileError : Cannot compile data/shaders/plain.fs\nLOG :\n0:3(1): error: syntax "
         "error\n"},
        {gl::CompileError("", ""), "CompileError : Cannot compile \nLOG :\n"},
        {gl::LinkError("plain"), "LinkError : Cannot link shader (plain)"},
        {gl::NotFoundUniformError("time"), "Not found uniform \"time\""},
        // Names are text, not formats.
        {gl::CompileError("%s%n", "%d"), "CompileError : Cannot compile %s%n\nLOG :\n%d"},
        {gl::LinkError("%s"), "LinkError : Cannot link shader (%s)"},
        {gl::NotFoundUniformError("a\"b"), "Not found uniform \"a\"b\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(c.error.what()), c.message);
    }
}

TEST(ShaderErrorTest, SubclassesAreShaderErrors) {
    try {
        throw gl::NotFoundUniformError("u");
    } catch (const gl::ShaderError& error) {
        // Catching by base reference keeps the text that the subclass built.
        EXPECT_STREQ(error.what(), "Not found uniform \"u\"");
    }
    EXPECT_THROW(throw gl::CompileError("n", "l"), gl::ShaderError);
    EXPECT_THROW(throw gl::LinkError("n"), std::exception);
}

}  // namespace
