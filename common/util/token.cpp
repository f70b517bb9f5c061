#include "util/token.h"

#include <utility>

namespace util {

Token::Token(std::string text, int line) : text_(std::move(text)), line_(line) {}

int Token::line() const { return line_; }

const std::string& Token::text() const { return text_; }

std::string toString(const Token&) { return "util.token.Token"; }

}  // namespace util
