// Loads arbitrary bytes as an image file through Image (SDL_image, then the conversion to RGBA
// words) and checks that a loaded image holds exactly width x height words.
//
// SDL_image picks the reader by content, except TGA, which has no signature and is read only
// under a ".tga" name. The target sorts each input the same way: the first reader whose test
// claims it, else TGA. The file gets that format's extension, and the format marks an edge of
// its own so that libFuzzer keeps seeds of every format.
//
// When ZARVO_FUZZ_FORMATS is set (e.g. "BMP,PNG"), only the formats it lists are loaded and
// other inputs are passed over: a run that must not stop at a known fault inside SDL_image
// leaves out the readers that have one.
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzzfile.h"
#include "sdl/state.h"
#include "util/image.h"

// SDL reports a failed allocation as an error, and a declared size can make SDL's own size
// arithmetic wrap into a request no allocator can meet; let that request fail as it would
// without the sanitizer. Requests above 256 MiB fail the same way, so a few bytes declaring a
// huge picture are an unreadable file rather than the end of the run.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=256";
}

namespace {

struct Format {
    const char* name;
    int (*is)(SDL_RWops*);  // null for TGA, which is chosen by name
};

// In the order SDL_image tries them.
const Format FORMATS[] = {
    {"CUR", IMG_isCUR}, {"ICO", IMG_isICO},   {"BMP", IMG_isBMP}, {"GIF", IMG_isGIF},
    {"JPG", IMG_isJPG}, {"LBM", IMG_isLBM},   {"PCX", IMG_isPCX}, {"PNG", IMG_isPNG},
    {"PNM", IMG_isPNM}, {"TIF", IMG_isTIF},   {"XCF", IMG_isXCF}, {"XPM", IMG_isXPM},
    {"XV", IMG_isXV},   {"WEBP", IMG_isWEBP}, {"TGA", nullptr},
};
constexpr std::size_t COUNT = sizeof FORMATS / sizeof FORMATS[0];

std::vector<bool> skipped;
const fuzzfile::ScratchFiles* files = nullptr;

std::size_t formatOf(const uint8_t* data, size_t size) {
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (source == nullptr) {
        std::abort();
    }
    std::size_t index = 0;
    while (FORMATS[index].is != nullptr && !FORMATS[index].is(source)) {
        ++index;
    }
    SDL_RWclose(source);
    return index;
}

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
    std::vector<std::string> extensions;
    for (const Format& format : FORMATS) {
        extensions.emplace_back(format.name);
        skipped.push_back(!fuzzfile::ScratchFiles::chosen(format.name));
    }
    static const fuzzfile::ScratchFiles scratch(extensions);
    files = &scratch;
    std::atexit([] { files->removeAll(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) {
        return 0;
    }
    const std::size_t format = formatOf(data, size);
    if (skipped[format]) {
        return 0;
    }
    fuzzfile::markFormat<COUNT>(format);
    files->write(format, data, size);
    try {
        const util::Image image(files->path(format));
        if (image.width() < 0 || image.height() < 0 ||
            image.data().size() !=
                static_cast<size_t>(image.width()) * static_cast<size_t>(image.height())) {
            std::abort();
        }
        fuzzfile::markShape(static_cast<uint32_t>(image.width()),
                            static_cast<uint32_t>(image.height()));
    } catch (const sdl::SDLError&) {
        // An unreadable file: the expected outcome for most inputs.
    }
    return 0;
}
