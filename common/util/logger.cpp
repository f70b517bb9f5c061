#include "util/logger.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace util {

namespace {

const char FILE_NAME[] = "log.txt";

Logger* theLogger = nullptr;

// Writes the whole buffer; false when the file took fewer bytes than were given.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void report(const std::string& message) {
    std::fputs(message.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

Logger& Logger::instance() {
    if (theLogger == nullptr) {
        // Stored only once the constructor has returned.
        Logger* created = new Logger();
        theLogger = created;
    }
    return *theLogger;
}

Logger::Logger() {
    file_ = ::open(FILE_NAME, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file_ < 0) {
        report(std::string("Cannot open or create file '") + FILE_NAME + "'");
    }
}

Logger::~Logger() {
    if (file_ >= 0) {
        ::close(file_);
    }
}

void Logger::log(const std::string& text) {
    if (file_ < 0) {
        return;
    }
    // A failed text leaves its CR LF unwritten; the file stays open for the next message.
    if (!writeAll(file_, text.data(), text.size()) || !writeAll(file_, "\r\n", 2)) {
        report("unable to write to stream");
    }
}

}  // namespace util
