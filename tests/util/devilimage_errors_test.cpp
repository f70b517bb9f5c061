// ilGetError is wrapped here so that a failed load can report any error code, the one DevIL
// gives no file for (an illegal operation) included. Unless a code is forced, the wrapper
// returns DevIL's own. ilConvertImage is wrapped so that a conversion can be made to fail.
#include <IL/il.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "support/imagefiles.h"
#include "util/devilimage.h"

namespace {

ILenum forcedError = IL_NO_ERROR;
bool failConversion = false;

}  // namespace

extern "C" ILenum ILAPIENTRY ilGetError() {
    static const auto next = reinterpret_cast<ILenum (*)()>(dlsym(RTLD_NEXT, "ilGetError"));
    const ILenum own = next();
    return forcedError != IL_NO_ERROR ? forcedError : own;
}

extern "C" ILboolean ILAPIENTRY ilConvertImage(ILenum format, ILenum type) {
    static const auto next =
        reinterpret_cast<ILboolean (*)(ILenum, ILenum)>(dlsym(RTLD_NEXT, "ilConvertImage"));
    return failConversion ? IL_FALSE : next(format, type);
}

namespace {

class DevilErrors : public ::testing::Test {
  protected:
    void TearDown() override {
        forcedError = IL_NO_ERROR;
        failConversion = false;
    }
};

// Each code of the table gives its message, the file name placed in as it is.
TEST_F(DevilErrors, TableOfMessages) {
    support::TempDir dir;
    const std::string name = dir.file("absent-%s%n.png");
    struct Case {
        ILenum code;
        std::string message;
    };
    const Case cases[] = {
        {IL_ILLEGAL_OPERATION, "devIL : Operation non reconnue"},
        {IL_INVALID_PARAM, "Parametre invalide"},
        {IL_COULD_NOT_OPEN_FILE, "devIL : Impossible d'ouvrir " + name},
        {IL_INVALID_EXTENSION, "devIL : format du fichier " + name + " non reconnu"},
    };
    util::DevilImage image;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        forcedError = c.code;
        try {
            image.load(name);
            ADD_FAILURE() << "no error";
        } catch (const util::DevilError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Any other code after a failed load is reported as a file that cannot be read.
TEST_F(DevilErrors, OtherCodesAreReadFailures) {
    support::TempDir dir;
    const std::string name = dir.file("absent.png");
    util::DevilImage image;
    for (ILenum code :
         {IL_OUT_OF_MEMORY, IL_INVALID_FILE_HEADER, IL_LIB_PNG_ERROR, IL_UNKNOWN_ERROR}) {
        SCOPED_TRACE(code);
        forcedError = code;
        try {
            image.load(name);
            ADD_FAILURE() << "no error";
        } catch (const util::DevilError& e) {
            EXPECT_EQ(std::string(e.what()), "devIL : Impossible de lire " + name);
        }
    }
}

// A loaded image that cannot be converted to RGBA bytes is reported too.
TEST_F(DevilErrors, FailedConversionIsReported) {
    support::TempDir dir;
    const std::string name = dir.file("one.png");
    support::writeFile(name, support::pngFile(1, 1, {0xFF0000FF}));
    util::DevilImage image;
    failConversion = true;
    try {
        image.load(name);
        ADD_FAILURE() << "no error";
    } catch (const util::DevilError& e) {
        EXPECT_EQ(std::string(e.what()), "devIL : Impossible de convertir " + name + " en RGBA");
    }
}

// A load that succeeds never asks for the error code, so a stale code changes nothing.
TEST_F(DevilErrors, SuccessfulLoadIgnoresPendingCodes) {
    support::TempDir dir;
    support::writeFile(dir.file("one.png"), support::pngFile(1, 1, {0xFF0000FF}));
    util::DevilImage image;
    forcedError = IL_COULD_NOT_OPEN_FILE;
    EXPECT_TRUE(image.load(dir.file("one.png")));
}

}  // namespace
