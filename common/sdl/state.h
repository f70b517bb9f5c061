#pragma once

#include <stdexcept>
#include <string>

namespace sdl {

// The SDL layer's exception; what() is its message.
class SDLError : public std::runtime_error {
  public:
    explicit SDLError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sdl
