/*
 * Keeps a text longer than IN_PLACE as an owned heap copy; reading or freeing it requires the
 * ON_HEAP mark.
 */
#include "util/token.h"

namespace util {

// The pointer takes the first eight bytes, the size the next seven, lowest byte first.
void Token::copyToHeap(std::string_view text) {
    char* copy = new char[text.size()];
    std::memcpy(copy, text.data(), text.size());
    std::memcpy(text_, &copy, sizeof copy);
    std::uint64_t size = text.size();
    // A size of 300 becomes 0x2C, 0x01 and five zeros.
    for (std::size_t i = sizeof copy; i < IN_PLACE; ++i, size >>= 8) {
        text_[i] = static_cast<unsigned char>(size);
    }
    // In-place counts end at 15, so none equals this mark.
    text_[IN_PLACE] = ON_HEAP;
}

void Token::releaseHeap() {
    char* copy;
    std::memcpy(&copy, text_, sizeof copy);
    delete[] copy;
}

std::string_view Token::heapText() const {
    const char* copy;
    std::memcpy(&copy, text_, sizeof copy);
    std::uint64_t size = 0;
    // Goes from byte 14 down to 8, highest first.
    for (std::size_t i = IN_PLACE; i-- > sizeof copy;) {
        size = size << 8 | text_[i];
    }
    return std::string_view(copy, static_cast<std::size_t>(size));
}

std::string toString(const Token&) { return "util.token.Token"; }

}  // namespace util
