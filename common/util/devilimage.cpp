#include "util/devilimage.h"

#include <IL/ilu.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace util {

namespace {

DevilState* devilState = nullptr;

// Set by the first DevilImage, which initialises IL and ILU once more after DevilState did.
bool imagesInitialised = false;

// DevIL 1.7.8 keeps at most 32 error codes; draining a few more costs nothing.
constexpr int ERROR_STACK_DEPTH = 64;

// DevIL 1.7.8 sizes an image's buffer as a 32-bit product of its sides and depth, and its
// readers do not check that product: a declared size whose pixels need 2^32 bytes or more wraps
// into a small buffer that the reader then writes past. No such picture can be held as RGBA
// bytes anyway.
bool tooLargeForDevil(uint64_t width, uint64_t height) { return width * height * 4 > UINT32_MAX; }

uint32_t little(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = count; i-- > 0;) {
        value = value << 8 | bytes[i];
    }
    return value;
}

// Whether the file goes to DevIL's BMP reader (by its extension, or by its content when the
// extension names no format, as ilLoadImage chooses) and declares a size DevIL cannot hold.
bool bmpTooLarge(const std::string& fileName) {
    ILenum type = ilTypeFromExt(fileName.c_str());
    if (type == IL_TYPE_UNKNOWN) {
        type = ilDetermineType(fileName.c_str());
    }
    if (type != IL_BMP) {
        return false;
    }
    std::ifstream in(fileName, std::ios::binary);
    unsigned char header[26];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 'B' ||
        header[1] != 'M') {
        return false;
    }
    // The 12-byte OS/2 header has 16-bit sides; the later ones signed 32-bit sides, the height
    // negative for rows stored top-down.
    if (little(header + 14, 4) == 12) {
        return tooLargeForDevil(little(header + 18, 2), little(header + 20, 2));
    }
    const auto width = static_cast<int32_t>(little(header + 18, 4));
    const auto height = static_cast<int32_t>(little(header + 22, 4));
    return tooLargeForDevil(static_cast<uint64_t>(std::abs(static_cast<int64_t>(width))),
                            static_cast<uint64_t>(std::abs(static_cast<int64_t>(height))));
}

// The bytes of one channel of a DevIL type, 0 for a type it does not name.
ILint channelBytes(ILint type) {
    switch (type) {
        case IL_BYTE:
        case IL_UNSIGNED_BYTE:
            return 1;
        case IL_SHORT:
        case IL_UNSIGNED_SHORT:
        case IL_HALF:
            return 2;
        case IL_INT:
        case IL_UNSIGNED_INT:
        case IL_FLOAT:
            return 4;
        case IL_DOUBLE:
            return 8;
        default:
            return 0;
    }
}

// The channels of a pixel of a DevIL format, 0 for a format it does not name.
ILint formatChannels(ILint format) {
    switch (format) {
        case IL_COLOUR_INDEX:
        case IL_ALPHA:
        case IL_LUMINANCE:
            return 1;
        case IL_LUMINANCE_ALPHA:
            return 2;
        case IL_RGB:
        case IL_BGR:
            return 3;
        case IL_RGBA:
        case IL_BGRA:
            return 4;
        default:
            return 0;
    }
}

// Whether the bound image's buffer holds the pixels its size, format and type claim. Some
// readers report success for a size whose buffer wrapped to a few bytes or none; the reader of
// 16-bit PNM files marks its samples as 16-bit but sizes the buffer for 8, and the conversion
// then reads past it.
bool holdsItsPixels() {
    const ILint channelSize = ilGetInteger(IL_IMAGE_BPC);
    const ILint pixelSize = ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
    if (channelSize <= 0 || channelSize != channelBytes(ilGetInteger(IL_IMAGE_TYPE)) ||
        pixelSize != formatChannels(ilGetInteger(IL_IMAGE_FORMAT)) * channelSize) {
        return false;
    }
    const ILint sides[] = {ilGetInteger(IL_IMAGE_WIDTH), ilGetInteger(IL_IMAGE_HEIGHT),
                           ilGetInteger(IL_IMAGE_DEPTH), pixelSize};
    uint64_t bytes = 1;
    for (ILint side : sides) {
        if (side <= 0) {
            return false;
        }
        bytes *= static_cast<uint64_t>(side);
        if (bytes > UINT32_MAX) {
            return false;
        }
    }
    return ilGetData() != nullptr &&
           bytes == static_cast<ILuint>(ilGetInteger(IL_IMAGE_SIZE_OF_DATA));
}

}  // namespace

DevilState& DevilState::instance() {
    if (devilState == nullptr) {
        devilState = new DevilState();
    }
    return *devilState;
}

// IL and ILU are linked, so there is nothing to make available before initialising them.
DevilState::DevilState() {
    ilInit();
    iluInit();
}

DevilImage::DevilImage() {
    DevilState::instance();
    if (!imagesInitialised) {
        ilInit();
        iluInit();
        imagesInitialised = true;
    }
    ilGenImages(1, &id_);
}

DevilImage::~DevilImage() { ilDeleteImages(1, &id_); }

bool DevilImage::load(const std::string& fileName) {
    ilBindImage(id_);
    // The origin is a process-wide setting that ilInit resets, so it is set on every load.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    if (bmpTooLarge(fileName)) {
        throw DevilError("devIL : Impossible de lire " + fileName);
    }
    // DevIL keeps a stack of codes and hands out the latest first; one left over from an earlier
    // call (the type test above included) must not name this load's failure.
    for (int i = 0; i < ERROR_STACK_DEPTH && ilGetError() != IL_NO_ERROR; ++i) {
    }
    if (!ilLoadImage(fileName.c_str())) {
        switch (ilGetError()) {
            case IL_ILLEGAL_OPERATION:
                throw DevilError("devIL : Operation non reconnue");
            case IL_INVALID_PARAM:
                throw DevilError("Parametre invalide");
            case IL_COULD_NOT_OPEN_FILE:
                throw DevilError("devIL : Impossible d'ouvrir " + fileName);
            case IL_INVALID_EXTENSION:
                throw DevilError("devIL : format du fichier " + fileName + " non reconnu");
            default:
                // An empty, cut or malformed file, a directory, or a variant the reader does not
                // know (DevIL's BMP reader takes only the 40-byte header): the image was not
                // replaced, so nothing of it may be taken for the file's picture.
                throw DevilError("devIL : Impossible de lire " + fileName);
        }
    }
    if (!holdsItsPixels()) {
        throw DevilError("devIL : Impossible de lire " + fileName);
    }
    if (!ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE) || !holdsItsPixels()) {
        throw DevilError("devIL : Impossible de convertir " + fileName + " en RGBA");
    }
    return true;
}

}  // namespace util
