#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/token.h"
#include "util/vector.h"

namespace util {

// The token stream's exception; what() is its message.
class TokenStreamException : public std::runtime_error {
  public:
    explicit TokenStreamException(const std::string& message);
};

// Reads a whole text file at construction and hands out its whitespace-separated tokens one at a
// time, with a look-ahead of one. Lines end at LF, CR or CR LF; whitespace is the bytes 0x09 to
// 0x0D and 0x20, and every other byte (0x80 and up included) is part of a token.
class TokenStream {
  public:
    // Throws TokenStreamException when the file can't be opened, read or closed, and when a token
    // lies on a line beyond the largest int.
    explicit TokenStream(const std::string& filename);
    virtual ~TokenStream();

    TokenStream(const TokenStream&) = delete;
    TokenStream& operator=(const TokenStream&) = delete;

    // The next token, or null past the last one. The token belongs to the stream.
    virtual Token* next();
    // The token next() would return, without moving; null at the end.
    virtual Token* peek();

  protected:
    // Numbers the file's first line firstLine instead of 1, so that a test reaches the end of the
    // line numbers without a file of two thousand million lines.
    TokenStream(const std::string& filename, int firstLine);

  private:
    struct TokenBlock;

    void readFile(const std::string& filename, int firstLine);
    TokenBlock& currentBlock();

    // Own the token objects, made in blocks of many at a time; they never move, so tokens_ can
    // refer to them.
    std::vector<std::unique_ptr<TokenBlock>> blocks_;
    Vector<Token*> tokens_;
    int position_;
};

}  // namespace util
