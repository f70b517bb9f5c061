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
// RGBA with one unsigned byte per component, rows top-down: the first row in DevIL's data is the
// top row of the picture whatever the format stores first (BMP stores the bottom row first).
class DevilImage {
  public:
    DevilImage();
    ~DevilImage();

    DevilImage(const DevilImage&) = delete;
    DevilImage& operator=(const DevilImage&) = delete;

    // Returns true whenever it returns; every failure throws DevilError. Four of DevIL's codes
    // have messages of their own (an illegal operation, an invalid parameter, a file that cannot
    // be opened, an unknown format); any other failed read gives "devIL : Impossible de lire "
    // and the name, and a failed conversion "devIL : Impossible de convertir " followed by the
    // name and " en RGBA". After a failure the image's content is unspecified: it may still
    // hold an earlier file's picture. Leaves the image bound.
    bool load(const std::string& fileName);

    ILuint id() const { return id_; }

  private:
    ILuint id_ = 0;
};

}  // namespace util
