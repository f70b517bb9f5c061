// Shared by the image fuzz targets: a scratch file per format, and coverage marks that make the
// project's own code tell formats and image shapes apart.
//
// The image readers live in SDL_image and DevIL, which are not instrumented, so libFuzzer sees
// only the target's own edges. Without these marks every input looks the same to it: the seeds
// of every format but one are dropped at start and never mutated.
#pragma once

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fuzzfile {

// One empty file per extension in a fresh directory, all removed at exit. Readers that are
// chosen by name (TGA in SDL_image, every reader in DevIL) need the right extension.
class ScratchFiles {
  public:
    explicit ScratchFiles(const std::vector<std::string>& extensions) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zarvo-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        dir_ = pattern;
        for (const std::string& extension : extensions) {
            paths_.push_back(dir_ + "/input." + extension);
        }
    }

    const std::string& path(std::size_t index) const { return paths_[index]; }

    void write(std::size_t index, const uint8_t* data, std::size_t size) const {
        FILE* file = std::fopen(paths_[index].c_str(), "wb");
        if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
            std::perror(paths_[index].c_str());
            std::abort();
        }
    }

    // Whether the format is to be loaded: every format, unless ZARVO_FUZZ_FORMATS holds a
    // comma-separated list of the ones to load.
    static bool chosen(const std::string& format) {
        const char* list = std::getenv("ZARVO_FUZZ_FORMATS");
        if (list == nullptr || *list == '\0') {
            return true;
        }
        const std::string padded = "," + std::string(list) + ",";
        return padded.find("," + format + ",") != std::string::npos;
    }

    void removeAll() const {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

  private:
    std::string dir_;
    std::vector<std::string> paths_;
};

// Each instance is a function of its own and so an edge of its own.
template <std::size_t N>
[[gnu::noinline]] void mark() {
    static volatile int hits = 0;
    hits = hits + 1;
}

using Mark = void (*)();

template <std::size_t... I>
constexpr auto marks(std::index_sequence<I...>) {
    return std::array<Mark, sizeof...(I)>{&mark<I>...};
}

// Marks the format by index: one edge per format, so every format's seeds are kept.
template <std::size_t Count>
void markFormat(std::size_t index) {
    static constexpr auto table = marks(std::make_index_sequence<Count>{});
    table[index]();
}

// The bit lengths of a loaded image's sides become loop counts, which libFuzzer tells apart in
// powers of two: an input that gives a new order of size is kept.
[[gnu::noinline]] inline void markShape(uint32_t width, uint32_t height) {
    static volatile uint32_t sink = 0;
    for (uint32_t w = width; w != 0; w >>= 1) {
        sink = sink + 1;
    }
    for (uint32_t h = height; h != 0; h >>= 1) {
        sink = sink + 2;
    }
}

}  // namespace fuzzfile
