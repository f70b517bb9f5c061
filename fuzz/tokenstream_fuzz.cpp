// Feeds arbitrary bytes to the token stream through a real file and checks every token against a
// plain split of the same bytes (the one the tests use). An odd first byte puts about 8 KB of
// blanks in front of the rest, so tokens and line ends also straddle the reader's buffer boundary.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/tokens.h"
#include "util/tokenstream.h"

namespace {

const std::string& scratchFile() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "tokenstream-fuzz-XXXXXX");
        const int fd = ::mkstemp(p.data());
        if (fd < 0) {
            std::perror("mkstemp");
            std::abort();
        }
        ::close(fd);
        static std::string removeAtExit;
        removeAtExit = p;
        std::atexit([] { std::remove(removeAtExit.c_str()); });
        return p;
    }();
    return path;
}

void writeFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0) {
        std::abort();
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size > 0 && (data[0] & 1) != 0) {
        bytes = std::string(8176 + (data[0] >> 3), ' ') + bytes.substr(1);
    }
    const std::string& path = scratchFile();
    writeFile(path, bytes);

    util::TokenStream stream(path);
    support::Tokens read;
    for (;;) {
        util::Token* peeked = stream.peek();
        util::Token* t = stream.next();
        if (peeked != t) {
            std::abort();
        }
        if (t == nullptr) {
            break;
        }
        read.emplace_back(std::string(t->text()), t->line());
    }
    if (stream.next() != nullptr || stream.peek() != nullptr) {
        std::abort();
    }
    if (read != support::referenceTokens(bytes)) {
        std::abort();
    }
    return 0;
}
