#include "sdl/sdlimage.h"

#include <SDL_image.h>

#include "sdl/state.h"

namespace sdl {

namespace {

// The layout every loaded image is converted to. SDL_ConvertSurface reads only the palette, the
// depth and the masks; the colour key and surface alpha are filled for completeness.
SDL_PixelFormat rgbaFormat() {
    SDL_PixelFormat format{};
    format.palette = nullptr;
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    format.Rloss = 0;
    format.Gloss = 0;
    format.Bloss = 0;
    format.Aloss = 0;
    format.Rshift = 0;
    format.Gshift = 8;
    format.Bshift = 16;
    format.Ashift = 24;
    format.Rmask = 0x000000FF;
    format.Gmask = 0x0000FF00;
    format.Bmask = 0x00FF0000;
    format.Amask = 0xFF000000;
    format.colorkey = 0xFF000000;
    format.alpha = 255;
    return format;
}

}  // namespace

// SDL_image is linked, so once SDL is up there is nothing more to make available.
SDLImage::SDLImage() : sdl_(SDL::instance()) {}

SDLImage::SDLImage(const std::string& fileName) : SDLImage() { load(fileName); }

SDLImage::~SDLImage() {
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
}

void SDLImage::load(const std::string& fileName) {
    // A surface from an earlier load would otherwise be lost.
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    surface_ = IMG_Load(fileName.c_str());
    // SDL's BMP reader turns a declared height of -2^31 into a surface of negative height with
    // no pixel memory; no image can be made of it.
    if (surface_ != nullptr && (surface_->w < 0 || surface_->h < 0)) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    if (surface_ == nullptr) {
        throw SDLError("Unable to load image " + fileName);
    }
    SDL_PixelFormat format = rgbaFormat();
    SDL_Surface* converted = SDL_ConvertSurface(surface_, &format, 0);
    if (converted == nullptr) {
        // The unconverted surface stays held; the destructor or the next load frees it.
        throw SDLError("Cannor convert " + fileName + " in proper RGBA format");
    }
    SDL_FreeSurface(surface_);
    surface_ = converted;
}

// Without a surface (never loaded, or the last load failed) there is nothing SDL needs locked.
void SDLImage::lock() {
    if (surface_ != nullptr && SDL_MUSTLOCK(surface_)) {
        SDL_LockSurface(surface_);
    }
}

void SDLImage::unlock() {
    if (surface_ != nullptr && SDL_MUSTLOCK(surface_)) {
        SDL_UnlockSurface(surface_);
    }
}

}  // namespace sdl
