#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"

// Small image files made by the tests themselves. Pixels are given as RGBA words (red in the
// lowest byte, alpha in the highest), top row first, each row from its left end.
namespace support {

// An 8-bit RGBA PNG whose zlib stream uses stored (uncompressed) blocks. The declared size is
// written as given; pixels may hold fewer rows than that, which gives a file whose image data
// ends early.
std::vector<uint8_t> pngFile(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels);

// A 24-bit BMP with the classic 40-byte header, rows stored bottom-up; alpha is dropped. As with
// pngFile, the declared size is written as given and only the rows in pixels follow.
std::vector<uint8_t> bmpFile(int32_t width, int32_t height, const std::vector<uint32_t>& pixels);

// An uncompressed 32-bit true-colour TGA, stored top row first, or bottom row first when
// bottomUp is set.
std::vector<uint8_t> tgaFile(uint16_t width, uint16_t height, const std::vector<uint32_t>& pixels,
                             bool bottomUp = false);

// A 24-bit BMP as bmpFile makes it, but with an info header of headerSize bytes (40, or 108 for
// version 4, 124 for version 5); the fields past the first 40 bytes are zero.
std::vector<uint8_t> bmpFileWithHeader(int32_t width, int32_t height,
                                       const std::vector<uint32_t>& pixels, uint32_t headerSize);

// A GIF of at most 128 distinct colours (alpha dropped) whose LZW stream is one literal code per
// pixel: 8-bit codes that never grow, since the table is cleared before it fills.
std::vector<uint8_t> gifFile(uint16_t width, uint16_t height, const std::vector<uint32_t>& pixels);

}  // namespace support
