#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace util {

// The pixels of an image file as 32-bit RGBA words (red in the lowest byte, alpha in the
// highest), row after row from the top row, each row from its left end. Holds its own copy:
// once built it refers to no surface.
class Image {
  public:
    // Loads through SDL_image; throws sdl::SDLError when the file cannot be read or converted.
    explicit Image(const std::string& fileName);

    const std::vector<uint32_t>& data() const { return data_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

  private:
    std::vector<uint32_t> data_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace util
