#include "util/image.h"

#include "sdl/sdlimage.h"
#include "util/common.h"

namespace util {

Image::Image(const std::string& fileName) {
    sdl::SDLImage image(fileName);
    SDL_Surface* surface = image.surface();
    width_ = surface->w;
    height_ = surface->h;
    // SDL keeps a surface below 16384 x 65536 pixels, so the count fits.
    const unsigned count = static_cast<unsigned>(width_) * static_cast<unsigned>(height_);
    data_.resize(count);
    image.lock();
    // The converted surface is a software surface of 4 bytes per pixel whose rows lie
    // width x 4 bytes apart, so all rows are one run of words.
    copyWords(surface->pixels, data_.data(), count);
    image.unlock();
}

}  // namespace util
