#include "sdl/sdlimage.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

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

// SDL 1.2 makes no surface this wide or tall; its GIF and XPM readers go on with the null
// surface and crash instead of reporting it. The GIF reader also writes a first pixel before it
// looks at the size, so a surface with no pixel memory (a side of 0) crashes it too.
constexpr long MAX_SURFACE_WIDTH = 16383;
constexpr long MAX_SURFACE_HEIGHT = 65535;

bool surfaceTooLarge(long width, long height) {
    return width > MAX_SURFACE_WIDTH || height > MAX_SURFACE_HEIGHT;
}

// Whether the first image's size, as SDL_image's GIF reader finds it, leaves it no surface to
// write to: past the screen descriptor and
// its colour table, extensions are skipped block by block, bytes other than ',' and '!' are
// passed over, and ';' ends the file.
bool gifTooLarge(std::istream& in) {
    char header[13];
    if (!in.read(header, sizeof header)) {
        return false;
    }
    const auto flags = static_cast<unsigned char>(header[10]);
    if ((flags & 0x80) != 0) {
        in.ignore(3L << ((flags & 0x07) + 1));
    }
    for (int c = in.get(); c != EOF && c != ';'; c = in.get()) {
        if (c == '!') {
            in.get();  // the label
            for (int count = in.get(); count > 0; count = in.get()) {
                in.ignore(count);
            }
        } else if (c == ',') {
            unsigned char d[9];
            if (!in.read(reinterpret_cast<char*>(d), sizeof d)) {
                return false;
            }
            const long width = d[4] | d[5] << 8;
            const long height = d[6] | d[7] << 8;
            return width == 0 || height == 0 || surfaceTooLarge(width, height);
        }
    }
    return false;
}

// The size as SDL_image's XPM reader finds it: the first two numbers of the first quoted string.
bool xpmTooLarge(std::istream& in) {
    std::string values;
    if (!in.ignore(std::numeric_limits<std::streamsize>::max(), '"') ||
        !std::getline(in, values, '"')) {
        return false;
    }
    char* end = nullptr;
    const long width = std::strtol(values.c_str(), &end, 10);
    const long height = std::strtol(end, nullptr, 10);
    return surfaceTooLarge(width, height);
}

// Whether the file is a GIF or XPM, as SDL_image tells them apart, that declares a picture no
// SDL surface can hold (for GIF, also one of no pixels). TGA, which SDL_image tries first under a
// ".tga" name, is never either.
bool declaresOversizedSurface(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    std::string extension = dot == std::string::npos ? "" : fileName.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "tga") {
        return false;
    }
    std::ifstream in(fileName, std::ios::binary);
    char magic[9] = {};
    in.read(magic, sizeof magic);
    const std::string start(magic, static_cast<std::size_t>(in.gcount()));
    in.clear();
    in.seekg(0);
    if (start.starts_with("GIF87a") || start.starts_with("GIF89a")) {
        return gifTooLarge(in);
    }
    if (start == "/* XPM */") {
        return xpmTooLarge(in);
    }
    return false;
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
    if (declaresOversizedSurface(fileName)) {
        throw SDLError("Unable to load image " + fileName);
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
