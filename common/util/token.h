#pragma once

#include <string>

namespace util {

// One token of a text file: a maximal run of non-whitespace bytes and the 1-based number of the
// line it came from. A token has no equality of its own: two tokens are the same only when they
// are the same object.
class Token {
  public:
    Token(std::string text, int line);
    virtual ~Token() = default;

    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    virtual int line() const;
    virtual const std::string& text() const;

  private:
    std::string text_;
    int line_;
};

// A token has no text form of its own and reads as its qualified class name, "util.token.Token",
// whatever its text and line.
std::string toString(const Token& token);

}  // namespace util
