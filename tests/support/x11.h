#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace support {

// A connection of the test's own to an X display, for looking at and talking to the windows of
// the program under test.
class XConnection {
  public:
    explicit XConnection(const std::string& display);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* display() const { return display_; }

    // The first window in the tree whose name (WM_NAME) is exactly name, waiting up to timeout
    // for it to appear.
    std::optional<Window> findWindow(const std::string& name, std::chrono::milliseconds timeout);
    std::string windowName(Window window);
    // The 32-bit items of a window property of type CARDINAL; empty when it is not set.
    std::vector<unsigned long> cardinalProperty(Window window, const std::string& property);
    // The window's icon (WM_HINTS): its size and its mask, row by row, true where the icon is
    // opaque; nullopt when the window has none.
    struct Icon {
        unsigned width = 0;
        unsigned height = 0;
        std::vector<bool> mask;
    };
    std::optional<Icon> icon(Window window);
    // What the window shows, row by row from the top, each pixel 0xRRGGBB.
    std::vector<std::uint32_t> windowImage(Window window, unsigned width, unsigned height);
    // What a window manager's close button sends: a WM_PROTOCOLS client message carrying
    // WM_DELETE_WINDOW.
    void sendDeleteWindow(Window window);

  private:
    Display* display_;
};

}  // namespace support
