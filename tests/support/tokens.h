#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// What the token stream must read from a file, for the tests and the fuzz target alike. Header
// only, so the fuzz target uses it without the test support library.
namespace support {

// Each token's text and line number.
using Tokens = std::vector<std::pair<std::string, int>>;

// A reference split written the plain way: first the whole file into lines (ended by LF, CR or
// CR LF), then each line at its whitespace (the bytes 0x09 to 0x0D and 0x20).
inline Tokens referenceTokens(const std::string& bytes) {
    Tokens tokens;
    int line = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t end = i;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') {
            ++end;
        }
        std::string text = bytes.substr(i, end - i);
        ++line;
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
            bytes[end + 1] == '\n') {
            ++end;
        }
        i = end + 1;
        std::string piece;
        for (char c : text + ' ') {
            if (c == ' ' || (c >= '\t' && c <= '\r')) {
                if (!piece.empty()) {
                    tokens.emplace_back(piece, line);
                }
                piece.clear();
            } else {
                piece += c;
            }
        }
    }
    return tokens;
}

}  // namespace support
