// Reading speed of the token stream on a generated 50 MB token file: "throughput" in bytes per
// second with decimal prefixes (bytes_per_second uses binary ones) and the cost per token. Each
// iteration builds a stream from the file, walks all its tokens and releases it. The file is
// generated into a temporary directory on first use and removed at exit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "util/tokenstream.h"

namespace {

struct TokenFile {
    static constexpr std::size_t SIZE = 50u * 1000u * 1000u;

    TokenFile() {
        std::string pattern = std::filesystem::temp_directory_path() / "tokenstream-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        dir = pattern;
        path = dir / "tokens.txt";
        // Words of 1 to 12 bytes (some of them UTF-8), separated by blanks and tabs, about ten
        // to a line, lines ending in LF or CR LF.
        std::mt19937 random(50);
        std::uniform_int_distribution<int> length(1, 12);
        std::uniform_int_distribution<int> letter('a', 'z');
        std::uniform_int_distribution<int> choice(0, 99);
        std::string bytes;
        bytes.reserve(SIZE + 64);
        while (bytes.size() < SIZE) {
            int n = length(random);
            for (int i = 0; i < n; ++i) {
                if (choice(random) < 2) {
                    bytes += "\xc3\xa9";
                } else {
                    bytes += static_cast<char>(letter(random));
                }
            }
            int c = choice(random);
            if (c < 8) {
                bytes += c < 4 ? "\r\n" : "\n";
                ++lines;
            } else {
                bytes += c < 12 ? "\t" : c < 14 ? "   " : " ";
            }
            ++tokens;
        }
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytesInFile = bytes.size();
    }

    ~TokenFile() {
        if (!dir.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    }

    std::filesystem::path dir;
    std::string path;
    std::size_t bytesInFile = 0;
    std::int64_t tokens = 0;
    std::int64_t lines = 0;
};

const TokenFile& tokenFile() {
    static TokenFile file;
    return file;
}

void tokenStreamRead(benchmark::State& state) {
    const TokenFile& file = tokenFile();
    if (file.bytesInFile == 0) {
        state.SkipWithError("could not generate the token file");
        return;
    }
    std::int64_t count = 0;
    for (auto _ : state) {
        util::TokenStream stream(file.path);
        count = 0;
        while (util::Token* t = stream.next()) {
            benchmark::DoNotOptimize(t);
            ++count;
        }
    }
    if (count != file.tokens) {
        state.SkipWithError("wrong number of tokens");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.bytesInFile));
    state.SetItemsProcessed(state.iterations() * file.tokens);
    state.counters["time_per_token"] =
        benchmark::Counter(static_cast<double>(state.iterations() * file.tokens),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["throughput"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(file.bytesInFile),
        benchmark::Counter::kIsRate);
}

BENCHMARK(tokenStreamRead)->Unit(benchmark::kMillisecond);

}  // namespace
