/*
 * Starts a private X server and learns its display number from a pipe, since the server itself
 * picks a free one. The constructor returns only after the whole number has arrived; use() then
 * points DISPLAY at that server for this process and children that inherit its environment. The
 * destructor stops the server and collects it.
 */
#include "support/xvfb.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace support {

Xvfb::Xvfb() {
    int fds[2];
    // Both ends close on exec; the child lifts that for the write end alone, the one the server
    // needs.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const std::string writeFd = std::to_string(fds[1]);
    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        ::fcntl(fds[1], F_SETFD, 0);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execlp("Xvfb", "Xvfb", "-displayfd", writeFd.c_str(), "-noreset", "-screen", "0",
                 "1280x1024x24", "-nolisten", "tcp", "-r", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The newline marks a complete number. Each byte may take up to 20 seconds, but a server that
    // exits early ends the wait at once, because the parent has closed its own write end.
    while (number.empty() || number.back() != '\n') {
        if (::poll(&p, 1, 20000) <= 0) {
            break;
        }
        char c;
        if (::read(fds[0], &c, 1) != 1) {
            break;
        }
        number += c;
    }
    ::close(fds[0]);
    if (number.empty() || number.back() != '\n') {
        throw std::runtime_error("Xvfb did not start");
    }
    // Without the newline, "99" becomes display ":99".
    number.pop_back();
    display_ = ":" + number;
}

Xvfb::~Xvfb() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

void Xvfb::use() const { ::setenv("DISPLAY", display_.c_str(), 1); }

void requireDisplay() {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != '\0')
        << "this test needs an X display: run it under Xvfb (bash scripts/test.sh does)";
}

}  // namespace support
