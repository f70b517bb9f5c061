#pragma once

#include <SDL.h>

#include <string>

namespace sdl {

class SDL;

// An image file read through SDL_image and converted to the library's one pixel layout: 32-bit
// words with red in the lowest byte and alpha in the highest (bytes red, green, blue, alpha in
// memory on this little-endian platform). Owns the converted surface.
class SDLImage {
  public:
    SDLImage();
    explicit SDLImage(const std::string& fileName);
    ~SDLImage();

    SDLImage(const SDLImage&) = delete;
    SDLImage& operator=(const SDLImage&) = delete;

    // Throws SDLError when SDL_image cannot read the file or SDL cannot convert it.
    void load(const std::string& fileName);

    // Only surfaces that SDL says must be locked are locked; without a surface both do nothing.
    void lock();
    void unlock();

    // The loaded surface, or null before the first load.
    SDL_Surface* surface() const { return surface_; }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL& sdl_;
};

}  // namespace sdl
