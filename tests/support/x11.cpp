/*
 * Asks an X server about another program's windows through a connection of its own. findWindow()
 * supplies the window id that the other calls take; it searches the tree again and again until a
 * name matches or time runs out. The queries run with X errors ignored, so a window that vanishes
 * midway yields an empty result instead of ending the test through Xlib's default handler. Memory
 * that Xlib hands out is copied into standard containers and freed before each call returns.
 */
#include "support/x11.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <stdexcept>
#include <thread>

namespace support {

namespace {

int ignoreError(Display*, XErrorEvent*) { return 0; }

// Windows of the program come and go while the test looks (SDL and GLX make and destroy some
// during start-up): an error about a window that is gone only means it is not the one sought.
// Xlib's handler is process-wide, so it is swapped only for the length of one question.
class IgnoringErrors {
  public:
    // The sync makes the server answer all earlier requests first, so their errors still go to the
    // previous handler.
    explicit IgnoringErrors(Display* d) : display_(d) {
        XSync(display_, False);
        previous_ = XSetErrorHandler(ignoreError);
    }
    // Errors arrive later than the requests that cause them. Without this sync, one caused inside
    // the scope could reach the restored handler.
    ~IgnoringErrors() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    IgnoringErrors(const IgnoringErrors&) = delete;
    IgnoringErrors& operator=(const IgnoringErrors&) = delete;

  private:
    Display* display_;
    XErrorHandler previous_ = nullptr;
};

// Walks the tree depth first, testing a window before its children, and so returns the first match
// in that order. A window without a name is passed over, but its children are still searched.
std::optional<Window> search(Display* d, Window w, const std::string& name) {
    char* windowName = nullptr;
    if (XFetchName(d, w, &windowName) != 0 && windowName != nullptr) {
        const bool match = name == windowName;
        XFree(windowName);
        if (match) {
            return w;
        }
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Zero means the query failed, as for a window destroyed since its parent listed it; that
    // branch counts as holding no match.
    if (XQueryTree(d, w, &root, &parent, &children, &count) == 0) {
        return std::nullopt;
    }
    std::optional<Window> found;
    // A match ends the loop rather than returning from it, so the child list is still freed below.
    for (unsigned i = 0; i < count && !found; ++i) {
        found = search(d, children[i], name);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

}  // namespace

XConnection::XConnection(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (display_ == nullptr) {
        throw std::runtime_error("cannot open X display " + display);
    }
}

XConnection::~XConnection() { XCloseDisplay(display_); }

std::optional<Window> XConnection::findWindow(const std::string& name,
                                              std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The inner scope puts the previous error handler back before the sleep, so errors are
        // ignored only during the search itself.
        std::optional<Window> w;
        {
            IgnoringErrors quietly(display_);
            w = search(display_, DefaultRootWindow(display_), name);
        }
        if (w) {
            return w;
        }
        // The deadline is tested after a search, so a timeout of 0 still gets one full look at the
        // tree.
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string XConnection::windowName(Window window) {
    IgnoringErrors quietly(display_);
    char* name = nullptr;
    std::string result;
    if (XFetchName(display_, window, &name) != 0 && name != nullptr) {
        result = name;
        XFree(name);
    }
    return result;
}

// The request reads from the start of the property, at most 1048576 items of 32 bits. A property
// of another type comes back with a count of 0 and so gives an empty list too.
std::vector<unsigned long> XConnection::cardinalProperty(Window window,
                                                         const std::string& property) {
    IgnoringErrors quietly(display_);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, property.c_str(), False), 0,
                           1 << 20, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        format == 32 && data != nullptr) {
        // Xlib hands format-32 items out as longs.
        const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
        // Where long has 64 bits, each item fills 8 bytes, so stepping through the data as 32-bit
        // integers would read wrong values.
        items.assign(values, values + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}

std::optional<XConnection::Icon> XConnection::icon(Window window) {
    IgnoringErrors quietly(display_);
    XWMHints* hints = XGetWMHints(display_, window);
    if (hints == nullptr) {
        return std::nullopt;
    }
    // Both flags must be set, because a hint's field has a meaning only when its flag is present.
    // An icon without a mask therefore counts as none.
    const bool present = (hints->flags & IconPixmapHint) != 0 && (hints->flags & IconMaskHint) != 0;
    // The pixmap ids are copied out because hints is freed before they are used.
    const Pixmap pixmap = hints->icon_pixmap;
    const Pixmap maskPixmap = hints->icon_mask;
    XFree(hints);
    if (!present) {
        return std::nullopt;
    }
    Icon result;
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned border = 0;
    unsigned depth = 0;
    // The size comes from the icon pixmap and is then used to read the mask, so the two are taken
    // to be equally large.
    XGetGeometry(display_, pixmap, &root, &x, &y, &result.width, &result.height, &border, &depth);
    XImage* image = XGetImage(display_, maskPixmap, 0, 0, result.width, result.height, 1, XYPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    for (unsigned row = 0; row < result.height; ++row) {
        for (unsigned column = 0; column < result.width; ++column) {
            result.mask.push_back(
                XGetPixel(image, static_cast<int>(column), static_cast<int>(row)) != 0);
        }
    }
    XDestroyImage(image);
    return result;
}

std::vector<std::uint32_t> XConnection::windowImage(Window window, unsigned width,
                                                    unsigned height) {
    IgnoringErrors quietly(display_);
    std::vector<std::uint32_t> pixels;
    // The server refuses a rectangle that reaches outside the window or a window that is not
    // viewable; the ignored error then shows up here as a null image and an empty result.
    XImage* image = XGetImage(display_, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return pixels;
    }
    for (unsigned row = 0; row < height; ++row) {
        for (unsigned column = 0; column < width; ++column) {
            const unsigned long p =
                XGetPixel(image, static_cast<int>(column), static_cast<int>(row));
            // A TrueColor visual: spread each channel over its mask.
            auto channel = [p](unsigned long mask) {
                // Moves the mask down to bit 0 and the pixel with it. For pixel 0x336699 and red
                // mask 0xFF0000, shift ends at 16 and mask at 0xFF, giving 0x33. The test for 0
                // keeps an empty mask from looping forever.
                unsigned shift = 0;
                while (mask != 0 && (mask & 1) == 0) {
                    mask >>= 1;
                    ++shift;
                }
                return static_cast<std::uint32_t>((p >> shift) & mask);
            };
            pixels.push_back(channel(image->red_mask) << 16 | channel(image->green_mask) << 8 |
                             channel(image->blue_mask));
        }
    }
    XDestroyImage(image);
    return pixels;
}

void XConnection::sendDeleteWindow(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(display_, window, False, NoEventMask, &event);
    // The event may still sit in Xlib's output buffer, and no reply is awaited here that would
    // push it out.
    XFlush(display_);
}

}  // namespace support
