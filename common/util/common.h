#pragma once

#include <cstdint>

namespace util {

// Copies count 32-bit words from source to destination, the first word first. The areas must
// not overlap and each must hold count words; a count of 0 copies nothing. The untyped source
// takes an SDL surface's pixels as they are.
void copyWords(const void* source, uint32_t* destination, unsigned count);

}  // namespace util
