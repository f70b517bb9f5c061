#pragma once

#include <IL/il.h>

#include <stdexcept>
#include <string>

namespace util {

// A failed DevIL load; what() is its (French) message.
class DevilError : public std::runtime_error {
  public:
    explicit DevilError(const std::string& message) : std::runtime_error(message) {}
};

// Brings IL and ILU up once per process; created on first use and never destroyed.
class DevilState {
  public:
    static DevilState& instance();

    DevilState(const DevilState&) = delete;
    DevilState& operator=(const DevilState&) = delete;

  private:
    DevilState();
    ~DevilState() = default;
};

// One DevIL image name, held from construction to destruction, into which files are loaded as
// RGBA with one unsigned byte per component.
class DevilImage {
  public:
    DevilImage();
    ~DevilImage();

    DevilImage(const DevilImage&) = delete;
    DevilImage& operator=(const DevilImage&) = delete;

    // Returns true whenever it returns. Throws DevilError for an illegal operation, an invalid
    // parameter, a file that cannot be opened and an unknown format; DevIL's other failures go
    // unreported and the conversion runs on whatever the image then holds. Leaves the image bound.
    bool load(const std::string& fileName);

    ILuint id() const { return id_; }

  private:
    ILuint id_ = 0;
};

}  // namespace util
