// Loads arbitrary bytes as an image file through DevilImage and checks that a loaded image is
// width x height RGBA bytes, every one of them readable.
//
// DevIL picks its reader by the file's extension, so the first byte of the input chooses the
// extension (modulo the table's size) and the rest is the file. Each extension marks an edge of
// its own, so libFuzzer keeps seeds of every format.
//
// When ZARVO_FUZZ_FORMATS is set (e.g. "bmp,png"), only the extensions it lists are loaded and
// other inputs are passed over: a run that must not stop at a known fault inside DevIL
// leaves out the readers that have one.
#include <IL/il.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzzfile.h"
#include "util/devilimage.h"

// A declared size can ask for more than any allocator gives; let such a request fail, as it
// would without the sanitizer, and fail above 256 MiB too, so a few bytes declaring a huge
// picture are an unreadable file rather than the end of the run.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=256";
}

namespace {

// Every extension DevIL 1.7.8 maps to a reader of its own.
const char* const EXTENSIONS[] = {
    "bmp", "cut", "dcm", "dds", "dpx", "exr", "fits", "ftx", "gif", "hdr", "icns",
    "ico", "iff", "iwi", "jp2", "jpg", "lbm", "lif",  "mdl", "mng", "mp3", "pcd",
    "pcx", "pic", "pix", "png", "pnm", "psd", "psp",  "pxr", "rot", "sgi", "sun",
    "tga", "tif", "tpl", "utx", "vtf", "wal", "wbmp", "wdp", "xpm", "blp",
};
constexpr std::size_t COUNT = sizeof EXTENSIONS / sizeof EXTENSIONS[0];

std::vector<bool> skipped;
const fuzzfile::ScratchFiles* files = nullptr;
volatile ILubyte sink = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    util::DevilState::instance();
    std::vector<std::string> extensions;
    for (const char* extension : EXTENSIONS) {
        extensions.emplace_back(extension);
        skipped.push_back(!fuzzfile::ScratchFiles::chosen(extension));
    }
    static const fuzzfile::ScratchFiles scratch(extensions);
    files = &scratch;
    std::atexit([] { files->removeAll(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 1 << 20) {
        return 0;
    }
    const std::size_t format = data[0] % COUNT;
    if (skipped[format]) {
        return 0;
    }
    fuzzfile::markFormat<COUNT>(format);
    files->write(format, data + 1, size - 1);
    util::DevilImage image;
    try {
        image.load(files->path(format));
    } catch (const util::DevilError&) {
        // An unreadable file: the expected outcome for most inputs.
        return 0;
    }
    const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
    const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
    const ILint depth = ilGetInteger(IL_IMAGE_DEPTH);
    if (width <= 0 || height <= 0 || depth <= 0 || ilGetInteger(IL_IMAGE_FORMAT) != IL_RGBA ||
        ilGetInteger(IL_IMAGE_TYPE) != IL_UNSIGNED_BYTE) {
        std::abort();
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              static_cast<std::size_t>(depth) * 4;
    if (static_cast<std::size_t>(ilGetInteger(IL_IMAGE_SIZE_OF_DATA)) != bytes) {
        std::abort();
    }
    // Every byte is read, so the sanitizer sees a picture smaller than it claims to be.
    const ILubyte* pixels = ilGetData();
    ILubyte sum = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        sum = static_cast<ILubyte>(sum + pixels[i]);
    }
    sink = sum;
    fuzzfile::markShape(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    return 0;
}
