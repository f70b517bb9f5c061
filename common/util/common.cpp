/*
 * Copies 32-bit words as raw bytes, whatever the source's type.
 */
#include "util/common.h"

#include <cstddef>
#include <cstring>

namespace util {

void copyWords(const void* source, uint32_t* destination, unsigned count) {
    // memcpy must not be given null pointers, even for 0 bytes.
    if (count == 0) {
        return;
    }
    std::memcpy(destination, source, static_cast<std::size_t>(count) * sizeof(uint32_t));
}

}  // namespace util
