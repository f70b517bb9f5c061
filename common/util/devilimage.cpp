#include "util/devilimage.h"

#include <IL/ilu.h>

namespace util {

namespace {

DevilState* devilState = nullptr;

// Set by the first DevilImage, which initialises IL and ILU once more after DevilState did.
bool imagesInitialised = false;

// DevIL 1.7.8 keeps at most 32 error codes; draining a few more costs nothing.
constexpr int ERROR_STACK_DEPTH = 64;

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
    // DevIL keeps a stack of codes and hands out the latest first; one left over from an earlier
    // call must not name this load's failure.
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
    if (!ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE)) {
        throw DevilError("devIL : Impossible de convertir " + fileName + " en RGBA");
    }
    return true;
}

}  // namespace util
