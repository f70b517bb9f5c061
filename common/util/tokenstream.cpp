#include "util/tokenstream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <utility>

namespace util {

namespace {

// An error that the file reading reports; the stream turns it into a TokenStreamException with
// the same message.
class FileError : public std::runtime_error {
  public:
    explicit FileError(const std::string& message) : std::runtime_error(message) {}
};

// Reads a file through an 8192-byte buffer. The file is released when the reader goes, also when
// reading fails part-way.
class BufferedReader {
  public:
    static constexpr std::size_t BUFFER_SIZE = 8192;

    explicit BufferedReader(const std::string& filename) : filename_(filename), fd_(-1) {
        fd_ = ::open(filename.c_str(), O_RDONLY | O_CLOEXEC);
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
            ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
            if (n >= 0) {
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
    std::array<unsigned char, BUFFER_SIZE> buffer_;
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

}  // namespace

TokenStreamException::TokenStreamException(const std::string& message)
    : std::runtime_error(message) {}

TokenStream::TokenStream(const std::string& filename) : storage_(), tokens_(), position_(0) {
    try {
        readFile(filename);
    } catch (const FileError& e) {
        throw TokenStreamException(e.what());
    }
}

void TokenStream::append(std::string text, int line) {
    tokens_.add(&storage_.emplace_back(std::move(text), line));
}

// Splits the file into tokens in one pass over the buffer. A token or a CR LF pair may straddle
// two buffer fills; `partial` and `afterCarriageReturn` carry them over.
void TokenStream::readFile(const std::string& filename) {
    BufferedReader reader(filename);
    int line = 1;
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
            const unsigned char* q = s;
            while (q < end && BYTE_CLASSES[*q] == TOKEN_BYTE) {
                ++q;
            }
            partial.append(reinterpret_cast<const char*>(s), static_cast<std::size_t>(q - s));
            s = q;
            if (s == end) {
                continue;
            }
            inToken = false;
            append(std::move(partial), line);
            partial.clear();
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
                    const unsigned char* q = s + 1;
                    while (q < end && BYTE_CLASSES[*q] == TOKEN_BYTE) {
                        ++q;
                    }
                    std::string text(reinterpret_cast<const char*>(s),
                                     static_cast<std::size_t>(q - s));
                    if (q == end) {
                        partial = std::move(text);
                        inToken = true;
                    } else {
                        append(std::move(text), line);
                    }
                    s = q;
                    break;
                }
            }
        }
    }
    if (inToken) {
        append(std::move(partial), line);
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
