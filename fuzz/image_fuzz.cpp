// Loads arbitrary bytes as an image file through Image (SDL_image, then the conversion to RGBA
// words) and checks that a loaded image holds exactly width x height words.
//
// The file has no extension, so SDL_image picks the reader by content: every format with a
// signature is reached. TGA has none and is read only for a ".tga" name; its reader accepts a
// header whose declared size the file does not hold, so a few bytes ask for gigabytes and the
// run would stop at libFuzzer's memory limit rather than find a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "sdl/state.h"
#include "util/image.h"

// SDL reports a failed allocation as an error, and a declared size can make SDL's own size
// arithmetic wrap into a request no allocator can meet; let that request fail as it would
// without the sanitizer.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

std::string path;

void removeFile() { std::remove(path.c_str()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Loading uses only software surfaces, never the display; without an X server SDL's dummy
    // video driver lets the singleton start all the same.
    if (std::getenv("DISPLAY") == nullptr) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    }
    // Started once up front, so that a failure to start SDL stops the run instead of looking like
    // an unreadable input on every run.
    sdl::SDL::instance();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zarvo-image-fuzz-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        std::perror("mkstemp");
        std::abort();
    }
    close(fd);
    path = pattern;
    std::atexit(removeFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
    try {
        const util::Image image(path);
        if (image.width() < 0 || image.height() < 0 ||
            image.data().size() !=
                static_cast<size_t>(image.width()) * static_cast<size_t>(image.height())) {
            std::abort();
        }
    } catch (const sdl::SDLError&) {
        // An unreadable file: the expected outcome for most inputs.
    }
    return 0;
}
