/*
 * Builds PNG, BMP, TGA and GIF files in memory from pixels that hold red in the low byte, then
 * green, blue and alpha, top row first. Nothing is really compressed: PNG data goes into stored
 * blocks and GIF pixels into literal codes. Sizes go into the headers as given, and except for TGA
 * the amount of image data follows from the pixels, so a caller can declare a size that the data
 * does not match.
 */
#include "support/imagefiles.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace support {

namespace {

void putBig32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void putLittle16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void putLittle32(std::vector<uint8_t>& out, uint32_t value) {
    putLittle16(out, value & 0xFFFF);
    putLittle16(out, value >> 16);
}

// The reflected CRC-32 that PNG asks for, one byte at a time. Entry n of the table is what byte n
// becomes after eight single-bit steps; the register starts with its bits set and is inverted at
// the end.
uint32_t crc32(const uint8_t* bytes, std::size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

// The length counts the data alone, while the CRC covers the type as well, hence start is taken
// between the two. With no data, as in IEND, the length is 0 and the CRC covers just the four type
// letters.
void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    putBig32(out, static_cast<uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBig32(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored deflate blocks.
std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw) {
    // Deflate with a 32K window; the two bytes read as a big-endian number must be a multiple of
    // 31, and 0x7801 is 31 * 991.
    std::vector<uint8_t> out = {0x78, 0x01};
    std::size_t pos = 0;
    // Tested at the end so that empty input still yields one final block, of length 0.
    do {
        // A stored block has a 16-bit length: 70000 bytes become blocks of 65535 and 4465.
        const std::size_t length = std::min<std::size_t>(raw.size() - pos, 65535);
        const bool last = pos + length == raw.size();
        out.push_back(last ? 1 : 0);
        putLittle16(out, static_cast<uint32_t>(length));
        // The length is repeated with its bits inverted, as the format requires.
        putLittle16(out, static_cast<uint32_t>(~length & 0xFFFF));
        out.insert(out.end(), raw.begin() + pos, raw.begin() + pos + length);
        pos += length;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, stored big-endian unlike the block lengths. A single
    // byte of 1 gives a = 2 and b = 2, so 0x00020002.
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::vector<uint8_t> pngFile(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBig32(header, width);
    putBig32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    putChunk(out, "IHDR", header);
    std::vector<uint8_t> raw;
    // Writes the complete rows that pixels holds, whatever height says: 7 pixels at width 3 give
    // two rows. Without the width test, a width of 0 would loop forever.
    for (std::size_t row = 0; width != 0 && (row + 1) * width <= pixels.size(); ++row) {
        raw.push_back(0);  // filter type none
        for (std::size_t x = 0; x < width; ++x) {
            // Low byte first puts the bytes in RGBA order: 0xFF0000FF becomes FF 00 00 FF, opaque
            // red.
            putLittle32(raw, pixels[row * width + x]);
        }
    }
    putChunk(out, "IDAT", zlibStored(raw));
    putChunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> bmpFile(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
    return bmpFileWithHeader(width, height, pixels, 40);
}

std::vector<uint8_t> bmpFileWithHeader(int32_t width, int32_t height,
                                       const std::vector<uint32_t>& pixels, uint32_t headerSize) {
    // Rows are padded to a multiple of four bytes: width 3 needs 9 bytes and takes 12. A width of
    // 0 or less gives no rows.
    const std::size_t rowBytes = width > 0 ? (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4 : 0;
    // Counted from the pixels; height goes into the header unchecked.
    const std::size_t rows = rowBytes == 0 ? 0 : pixels.size() / static_cast<std::size_t>(width);
    const uint32_t imageBytes = static_cast<uint32_t>(rows * rowBytes);
    std::vector<uint8_t> out = {'B', 'M'};
    // The pixels start after the 14-byte file header and the info header.
    const uint32_t offset = 14 + headerSize;
    putLittle32(out, offset + imageBytes);
    putLittle32(out, 0);
    putLittle32(out, offset);
    putLittle32(out, headerSize);
    putLittle32(out, static_cast<uint32_t>(width));
    putLittle32(out, static_cast<uint32_t>(height));
    putLittle16(out, 1);   // planes
    putLittle16(out, 24);  // bits per pixel
    putLittle32(out, 0);   // no compression
    putLittle32(out, imageBytes);
    putLittle32(out, 2835);
    putLittle32(out, 2835);
    putLittle32(out, 0);
    putLittle32(out, 0);
    // Zeros fill a header longer than the 40 bytes written so far. headerSize must be at least 40,
    // or the unsigned subtraction wraps.
    out.insert(out.end(), headerSize - 40, 0);
    // Bottom row first; each pixel blue, green, red.
    for (std::size_t r = rows; r-- > 0;) {
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            const uint32_t p = pixels[r * static_cast<std::size_t>(width) + x];
            out.push_back(static_cast<uint8_t>(p >> 16));
            out.push_back(static_cast<uint8_t>(p >> 8));
            out.push_back(static_cast<uint8_t>(p));
        }
        out.insert(out.end(), rowBytes - static_cast<std::size_t>(width) * 3, 0);
    }
    return out;
}

std::vector<uint8_t> tgaFile(uint16_t width, uint16_t height, const std::vector<uint32_t>& pixels,
                             bool bottomUp) {
    std::vector<uint8_t> out = {0, 0, 2};  // no id, no colour map, uncompressed true colour
    out.insert(out.end(), 5, 0);           // colour map fields
    putLittle16(out, 0);                   // x origin
    putLittle16(out, 0);                   // y origin
    putLittle16(out, width);
    putLittle16(out, height);
    out.push_back(32);
    out.push_back(bottomUp ? 0x08 : 0x28);  // 8 alpha bits; bottom-left or top-left origin
    for (std::size_t r = 0; r < height; ++r) {
        // With height 3, bottom-up order takes rows 2, 1, 0.
        const std::size_t row = bottomUp ? height - 1 - r : r;
        for (std::size_t x = 0; x < width; ++x) {
            // Indexed by the declared size, so pixels must hold at least width * height values.
            const uint32_t p = pixels[row * width + x];
            out.push_back(static_cast<uint8_t>(p >> 16));  // blue
            out.push_back(static_cast<uint8_t>(p >> 8));   // green
            out.push_back(static_cast<uint8_t>(p));        // red
            out.push_back(static_cast<uint8_t>(p >> 24));  // alpha
        }
    }
    return out;
}

std::vector<uint8_t> gifFile(uint16_t width, uint16_t height, const std::vector<uint32_t>& pixels) {
    std::vector<uint32_t> palette;
    std::vector<uint8_t> indices;
    for (uint32_t p : pixels) {
        // Alpha is dropped, so pixels that differ in alpha alone share a palette entry.
        const uint32_t colour = p & 0xFFFFFF;
        auto at = std::find(palette.begin(), palette.end(), colour);
        if (at == palette.end()) {
            // Indices must stay below 128, which is the clear code.
            if (palette.size() == 128) {
                throw std::invalid_argument("more than 128 colours");
            }
            at = palette.insert(palette.end(), colour);
        }
        indices.push_back(static_cast<uint8_t>(at - palette.begin()));
    }
    // Filled up to the size the header declares, which also puts the image descriptor at a fixed
    // offset, 13 + 128 * 3 = 397.
    palette.resize(128, 0);
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    putLittle16(out, width);
    putLittle16(out, height);
    out.insert(out.end(), {0xF6, 0, 0});  // global table of 2^(6+1) colours, 8 bits per primary
    for (uint32_t colour : palette) {
        out.insert(out.end(), {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                               static_cast<uint8_t>(colour >> 16)});
    }
    out.push_back(',');
    putLittle16(out, 0);
    putLittle16(out, 0);
    putLittle16(out, width);
    putLittle16(out, height);
    out.push_back(0);  // no local table, not interlaced
    // Minimum code size 7: clear is 128, end 129, and codes are 8 bits wide until the table
    // reaches 256 entries; a clear every 100 pixels keeps it well below that.
    std::vector<uint8_t> codes;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // True at 0 too, so a stream with pixels opens with a clear code; 250 pixels get one
        // before 0, 100 and 200.
        if (i % 100 == 0) {
            codes.push_back(128);
        }
        // A code takes a whole byte, so no bit packing is needed. The 100 codes after a clear add
        // at most 99 table entries, 130 to 228.
        codes.push_back(indices[i]);
    }
    codes.push_back(129);
    out.push_back(7);
    // A sub-block's length is one byte. 300 pixels make 304 codes with three clears and the end
    // code, split into 255 and 49.
    for (std::size_t pos = 0; pos < codes.size(); pos += 255) {
        const std::size_t length = std::min<std::size_t>(codes.size() - pos, 255);
        out.push_back(static_cast<uint8_t>(length));
        out.insert(out.end(), codes.begin() + pos, codes.begin() + pos + length);
    }
    // A sub-block of length 0 ends the image data.
    out.push_back(0);
    out.push_back(';');
    return out;
}

}  // namespace support
