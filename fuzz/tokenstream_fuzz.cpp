// Feeds arbitrary bytes to the token stream through a real file and checks every token against a
// plain split of the same bytes (the one the tests use). An odd first byte puts about 8 KB of
// blanks in front of the rest, so tokens and line ends also straddle the reader's buffer boundary.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzzfile.h"
#include "support/tokens.h"
#include "util/tokenstream.h"

namespace {

const fuzzfile::ScratchFiles* files = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const fuzzfile::ScratchFiles scratch({"txt"});
    files = &scratch;
    std::atexit([] { files->removeAll(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size > 0 && (data[0] & 1) != 0) {
        bytes = std::string(8176 + (data[0] >> 3), ' ') + bytes.substr(1);
    }
    files->write(0, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());

    util::TokenStream stream(files->path(0));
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
