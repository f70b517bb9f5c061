#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace util {

// One token of a text file: a maximal run of non-whitespace bytes and the 1-based number of the
// line it came from. A token has no equality of its own: two tokens are the same only when they
// are the same object.
class Token {
  public:
    // Keeps a copy of the text.
    Token(std::string_view text, int line) : text_(), line_(line) {
        if (text.size() <= IN_PLACE) {
            std::memcpy(text_, text.data(), text.size());
            text_[IN_PLACE] = static_cast<unsigned char>(text.size());
        } else {
            copyToHeap(text);
        }
    }

    virtual ~Token() {
        if (onHeap()) {
            releaseHeap();
        }
    }

    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    virtual int line() const { return line_; }

    // The token's bytes, valid as long as the token.
    virtual std::string_view text() const {
        if (!onHeap()) {
            return std::string_view(reinterpret_cast<const char*>(text_), text_[IN_PLACE]);
        }
        return heapText();
    }

  private:
    friend class TokenStream;

    // For the token stream, whose read buffer has at least sizeof text_ readable bytes from text
    // on: a short text is then copied as one block of that size.
    Token(const char* text, std::size_t size, int line) : line_(line) {
        if (size <= IN_PLACE) {
            std::memcpy(text_, text, sizeof text_);
            text_[IN_PLACE] = static_cast<unsigned char>(size);
        } else {
            copyToHeap(std::string_view(text, size));
        }
    }

    bool onHeap() const { return text_[IN_PLACE] == ON_HEAP; }

    // A large file has millions of tokens, nearly all of them short, so the text is kept in 16
    // bytes: up to IN_PLACE bytes in place with their count in the last byte, or else a pointer
    // to a copy on the heap and its size, with ON_HEAP in the last byte.
    static constexpr std::size_t IN_PLACE = 15;
    static constexpr unsigned char ON_HEAP = 0x80;

    void copyToHeap(std::string_view text);
    void releaseHeap();
    std::string_view heapText() const;

    unsigned char text_[IN_PLACE + 1];
    int line_;
};

// A token has no text form of its own and reads as its qualified class name, "util.token.Token",
// whatever its text and line.
std::string toString(const Token& token);

}  // namespace util
