#pragma once

#include <sys/types.h>

#include <string>

namespace support {

// An Xvfb server of the test's own (1280 x 1024, 24 bits), so that nothing else draws into,
// covers or sends input to the windows of the test. -noreset: without it the server resets when
// its last client leaves, and SDL, which connects twice during start-up, is refused about one
// start in ten. -r: no key repeat, so a key held down sends one press and nothing more.
class Xvfb {
  public:
    Xvfb();
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // ":N", for DISPLAY.
    const std::string& display() const { return display_; }
    // Makes this server the DISPLAY of the test process.
    void use() const;

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// Fails the current test unless DISPLAY names a display (the test command starts Xvfb).
void requireDisplay();

}  // namespace support
