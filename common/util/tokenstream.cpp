#include "util/tokenstream.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <string_view>
#include <utility>

namespace util {

namespace {

// An error that the file reading reports; the stream turns it into a TokenStreamException with
// the same message.
class FileError : public std::runtime_error {
  public:
    explicit FileError(const std::string& message)
        : std::runtime_error(message), message_(message) {}

    // The whole message: a file name may hold a NUL byte, where what() as a C string would end.
    const std::string& message() const { return message_; }

  private:
    std::string message_;
};

// Reads a file through an 8192-byte buffer. The file is released when the reader goes, also when
// reading fails part-way. After the bytes read, the buffer holds SENTINEL_SIZE blanks, so a scan
// for whitespace always stops by the end of the data.
class BufferedReader {
  public:
    static constexpr std::size_t BUFFER_SIZE = 8192;
    static constexpr std::size_t SENTINEL_SIZE = 16;

    explicit BufferedReader(const std::string& filename) : filename_(filename), fd_(-1) {
        // The system takes the name only up to a NUL byte: a name with one inside names no file
        // (it would open the file of the shorter name).
        if (filename.find('\0') == std::string::npos) {
            fd_ = ::open(filename.c_str(), O_RDONLY | O_CLOEXEC);
        }
        struct stat info;
        if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode))) {
            // A directory opens, but it is not a file that can be read.
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ < 0) {
            throw FileError("Cannot open or create file '" + filename + "'");
        }
    }

    ~BufferedReader() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    BufferedReader(const BufferedReader&) = delete;
    BufferedReader& operator=(const BufferedReader&) = delete;

    // Fills the buffer; returns the number of bytes read, 0 at the end of the file.
    std::size_t fill() {
        for (;;) {
            ssize_t n = ::read(fd_, buffer_.data(), BUFFER_SIZE);
            if (n >= 0) {
                std::fill_n(buffer_.data() + n, SENTINEL_SIZE, ' ');
                return static_cast<std::size_t>(n);
            }
            if (errno != EINTR) {
                throw FileError("Cannot read file '" + filename_ + "'");
            }
        }
    }

    const unsigned char* data() const { return buffer_.data(); }

    void close() {
        int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0) {
            throw FileError("Cannot close file '" + filename_ + "'");
        }
    }

  private:
    std::string filename_;
    int fd_;
    std::array<unsigned char, BUFFER_SIZE + SENTINEL_SIZE> buffer_;
};

enum ByteClass : unsigned char { TOKEN_BYTE, BLANK, LINE_FEED, CARRIAGE_RETURN };

// Tab, vertical tab, form feed and space separate tokens; LF and CR end lines.
constexpr std::array<ByteClass, 256> BYTE_CLASSES = [] {
    std::array<ByteClass, 256> classes{};
    classes['\t'] = BLANK;
    classes['\v'] = BLANK;
    classes['\f'] = BLANK;
    classes[' '] = BLANK;
    classes['\n'] = LINE_FEED;
    classes['\r'] = CARRIAGE_RETURN;
    return classes;
}();

// The first whitespace byte at or after p; the caller guarantees one within the next 16 bytes
// after the data (the reader's sentinel). Sixteen bytes are tested at a time, so the length of a
// short token costs no branch per byte.
const unsigned char* findWhitespace(const unsigned char* p) {
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i four = _mm_set1_epi8(4);
    for (;; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // 0x09 to 0x0D are the bytes whose distance above tab is at most 4.
        const __m128i fromTab = _mm_sub_epi8(v, tab);
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(fromTab, four), fromTab);
        const int mask = _mm_movemask_epi8(_mm_or_si128(control, _mm_cmpeq_epi8(v, space)));
        if (mask != 0) {
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        }
    }
#else
    while (BYTE_CLASSES[*p] == TOKEN_BYTE) {
        ++p;
    }
    return p;
#endif
}

}  // namespace

TokenStreamException::TokenStreamException(const std::string& message)
    : std::runtime_error(message) {}

// Storage for many tokens at once; a file of short words has millions of them. Blocks grow from
// FIRST_CAPACITY tokens to LAST_CAPACITY, so a small file takes little memory.
struct TokenStream::TokenBlock {
    static constexpr int FIRST_CAPACITY = 256;
    static constexpr int LAST_CAPACITY = 32768;

    explicit TokenBlock(int slots)
        : capacity(slots),
          used(0),
          anyOnHeap(false),
          storage(static_cast<unsigned char*>(::operator new(bytes()))) {
        prefault();
    }

    TokenBlock(const TokenBlock&) = delete;
    TokenBlock& operator=(const TokenBlock&) = delete;

    // A token whose text is in place holds nothing else, so its storage is released without
    // running its destructor; only blocks with a text on the heap visit every token.
    ~TokenBlock() {
        if (anyOnHeap) {
            for (int i = 0; i < used; ++i) {
                at(i)->Token::~Token();  // every one is exactly a Token
            }
        }
        ::operator delete(storage);
    }

    std::size_t bytes() const { return static_cast<std::size_t>(capacity) * sizeof(Token); }

    Token* at(int i) {
        return std::launder(
            reinterpret_cast<Token*>(storage + static_cast<std::size_t>(i) * sizeof(Token)));
    }

    bool full() const { return used == capacity; }

    // From the read buffer, which has the bytes Token's block copy reads.
    Token* makePadded(const char* text, std::size_t size, int line) {
        return remember(::new (slot()) Token(text, size, line));
    }

    Token* make(std::string_view text, int line) {
        return remember(::new (slot()) Token(text, line));
    }

    const int capacity;
    int used;
    bool anyOnHeap;
    unsigned char* const storage;

  private:
    void* slot() const { return storage + static_cast<std::size_t>(used) * sizeof(Token); }

    Token* remember(Token* t) {
        ++used;
        anyOnHeap = anyOnHeap || t->onHeap();
        return t;
    }

    // Fresh memory costs a page fault per page when first written; asking the kernel for all
    // pages of a large block in one call is cheaper. Only a hint: where the kernel can't, the
    // pages come one fault at a time as before.
    void prefault() const {
#if defined(MADV_POPULATE_WRITE)
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto begin = (reinterpret_cast<std::uintptr_t>(storage) + page - 1) / page * page;
        const auto end = (reinterpret_cast<std::uintptr_t>(storage) + bytes()) / page * page;
        if (end > begin) {
            // NOLINTNEXTLINE(performance-no-int-to-ptr): a page-aligned address inside the buffer
            ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
        }
#endif
    }
};

TokenStream::TokenStream(const std::string& filename) : TokenStream(filename, 1) {}

TokenStream::TokenStream(const std::string& filename, int firstLine)
    : blocks_(), tokens_(), position_(0) {
    try {
        readFile(filename, firstLine);
    } catch (const FileError& e) {
        throw TokenStreamException(e.message());
    }
}

TokenStream::~TokenStream() = default;

TokenStream::TokenBlock& TokenStream::currentBlock() {
    if (blocks_.empty() || blocks_.back()->full()) {
        const int capacity =
            blocks_.empty() ? TokenBlock::FIRST_CAPACITY
                            : std::min(blocks_.back()->capacity * 2, TokenBlock::LAST_CAPACITY);
        blocks_.push_back(std::make_unique<TokenBlock>(capacity));
    }
    return *blocks_.back();
}

// Splits the file into tokens in one pass over the buffer. A token or a CR LF pair may straddle
// two buffer fills; `partial` and `afterCarriageReturn` carry them over.
void TokenStream::readFile(const std::string& filename, int firstLine) {
    BufferedReader reader(filename);
    // Wider than a token's line number, so that counting never overflows; a token further down
    // than an int can number is refused instead (see tokenLine).
    std::int64_t line = firstLine;
    const auto tokenLine = [&filename](std::int64_t l) {
        if (l > std::numeric_limits<int>::max()) [[unlikely]] {
            throw TokenStreamException("Too many lines in file '" + filename + "'");
        }
        return static_cast<int>(l);
    };
    bool afterCarriageReturn = false;
    bool inToken = false;
    std::string partial;
    for (;;) {
        std::size_t length = reader.fill();
        if (length == 0) {
            break;
        }
        const unsigned char* s = reader.data();
        const unsigned char* end = s + length;
        if (afterCarriageReturn) {
            afterCarriageReturn = false;
            if (*s == '\n') {
                ++s;
            }
        }
        if (inToken) {
            const unsigned char* q = findWhitespace(s);
            partial.append(reinterpret_cast<const char*>(s), static_cast<std::size_t>(q - s));
            s = q;
            if (s == end) {
                continue;
            }
            inToken = false;
            tokens_.add(currentBlock().make(partial, tokenLine(line)));
        }
        while (s < end) {
            switch (BYTE_CLASSES[*s]) {
                case BLANK:
                    ++s;
                    break;
                case LINE_FEED:
                    ++line;
                    ++s;
                    break;
                case CARRIAGE_RETURN:
                    ++line;
                    ++s;
                    if (s == end) {
                        afterCarriageReturn = true;
                    } else if (*s == '\n') {
                        ++s;
                    }
                    break;
                case TOKEN_BYTE: {
                    const unsigned char* q = findWhitespace(s + 1);
                    const char* text = reinterpret_cast<const char*>(s);
                    const auto size = static_cast<std::size_t>(q - s);
                    if (q == end) {
                        partial.assign(text, size);
                        inToken = true;
                    } else {
                        tokens_.add(currentBlock().makePadded(text, size, tokenLine(line)));
                    }
                    s = q;
                    break;
                }
            }
        }
    }
    if (inToken) {
        tokens_.add(currentBlock().make(partial, tokenLine(line)));
    }
    reader.close();
    position_ = 0;
}

Token* TokenStream::next() {
    if (position_ < tokens_.size()) {
        return tokens_.get(position_++);
    }
    return nullptr;
}

Token* TokenStream::peek() {
    if (position_ < tokens_.size()) {
        return tokens_.get(position_);
    }
    return nullptr;
}

}  // namespace util
