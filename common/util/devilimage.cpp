#include "util/devilimage.h"

#include <IL/ilu.h>

namespace util {

namespace {

DevilState* devilState = nullptr;

// Set by the first DevilImage, which initialises IL and ILU once more after DevilState did.
bool imagesInitialised = false;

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
                break;
        }
    }
    ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE);
    return true;
}

}  // namespace util
