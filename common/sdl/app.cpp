/*
 * Opens an SDL window with an OpenGL context and runs the main loop of the application built on
 * it. The constructor turns its arguments into a size, attributes and mode flags, creates the
 * window and then checks the OpenGL entry points; a window or entry point that cannot be had ends
 * construction with an SDLError. The loop repeats one pass: queued events go into stored state and
 * hooks, the clock advances, and update runs before draw. A quit event sets the finished flag,
 * which ends the loop.
 */
#include "sdl/app.h"

#include <GL/glew.h>

#include <cstring>
#include <iterator>
#include <sstream>

#include "gl/state.h"

namespace sdl {

const int FSAA[6] = {-1, 2, 4, 8, 16, -1};

namespace {

struct VersionStep {
    int version;
    const char* glewName;
    const char* label;
};

// Ascending order matters: the check stops at the first missing feature, so the error names the
// lowest version that failed.
const VersionStep VERSION_STEPS[] = {
    {12, "GL_VERSION_1_2", "OpenGL 1.2"}, {13, "GL_VERSION_1_3", "OpenGL 1.3"},
    {14, "GL_VERSION_1_4", "OpenGL 1.4"}, {15, "GL_VERSION_1_5", "OpenGL 1.5"},
    {20, "GL_VERSION_2_0", "OpenGL 2.0"}, {21, "GL_VERSION_2_1", "OpenGL 2.1"},
};

const char* const EXTENSIONS[] = {
    "GL_ARB_texture_float",
    "GL_ARB_pixel_buffer_object",
    "GL_EXT_framebuffer_object",
    "GL_EXT_texture_compression_dxt1",
    "GL_EXT_texture_compression_s3tc",
};

// Turns a version's GLEW name into readable text for the error message; extension names are not in
// the table and come back unchanged.
std::string featureLabel(const std::string& glewName) {
    for (const VersionStep& step : VERSION_STEPS) {
        if (glewName == step.glewName) {
            return step.label;
        }
    }
    return glewName;
}

// Compares whole space-separated words, because a plain substring search would also find a name
// that is only the beginning of a longer extension name.
bool listsExtension(const std::string& extensionString, const char* name) {
    std::istringstream words(extensionString);
    std::string word;
    while (words >> word) {
        if (word == name) {
            return true;
        }
    }
    return false;
}

// Magenta is the transparent colour. A missing or unreadable file leaves the window without an
// icon. SDL copies the icon into the window system, so the surface is freed right away.
void setIcon(const std::string& iconFile) {
    SDL_RWops* file = SDL_RWFromFile(iconFile.c_str(), "rb");
    if (file == nullptr) {
        return;
    }
    // The 1 makes SDL close the file itself, even when loading fails, so neither path below has to
    // close it.
    SDL_Surface* icon = SDL_LoadBMP_RW(file, 1);
    if (icon == nullptr) {
        return;
    }
    // The key must be set before the icon is handed over: with a null mask, SDL works out the
    // transparent pixels from it.
    SDL_SetColorKey(icon, SDL_SRCCOLORKEY, SDL_MapRGB(icon->format, 255, 0, 255));
    SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
}

// Entry points above OpenGL 1.1 and those of extensions exist only once a context does. GLU is
// linked and needs nothing here.
void loadGLEntryPoints(int glVersion) {
    // GLEW needs a current context, so this can only run after the video mode has been set.
    const GLenum status = glewInit();
    if (status != GLEW_OK) {
        throw SDLError(std::string("Unable to load the OpenGL entry points : ") +
                       reinterpret_cast<const char*>(glewGetErrorString(status)));
    }
    // With no extension string, only the version steps are required. An extension the driver does
    // not list is never demanded, but one it lists must also pass GLEW's check.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    requireGLFeatures(requiredGLFeatures(glVersion, extensions != nullptr ? extensions : ""),
                      [](const std::string& name) { return glewIsSupported(name.c_str()); });
}

}  // namespace

Uint32 videoModeFlags(bool fullscreen, bool resizable) {
    Uint32 flags = SDL_HWSURFACE | SDL_OPENGL | SDL_DOUBLEBUF;
    if (resizable) {
        flags |= SDL_RESIZABLE;
    }
    if (fullscreen) {
        flags |= SDL_FULLSCREEN;
    }
    return flags;
}

std::vector<GLAttribute> glAttributes(bool vsync, int fsaa) {
    std::vector<GLAttribute> attributes = {
        {SDL_GL_RED_SIZE, 8},   {SDL_GL_GREEN_SIZE, 8},   {SDL_GL_BLUE_SIZE, 8},
        {SDL_GL_ALPHA_SIZE, 8}, {SDL_GL_DOUBLEBUFFER, 1}, {SDL_GL_SWAP_CONTROL, vsync ? 1 : 0},
    };
    // Level 3, for example, asks for 8 samples and one multisample buffer. Level 0 adds neither
    // attribute. The range test comes before the table is indexed.
    if (fsaa != 0) {
        if (fsaa < 0 || fsaa >= static_cast<int>(std::size(FSAA))) {
            throw SDLError("Unknown multisampling level " + std::to_string(fsaa));
        }
        attributes.push_back({SDL_GL_MULTISAMPLESAMPLES, FSAA[fsaa]});
        attributes.push_back({SDL_GL_MULTISAMPLEBUFFERS, 1});
    }
    return attributes;
}

int windowDimension(int requested, int desktop) { return requested == -1 ? desktop : requested; }

std::unique_ptr<util::FrameCounter> makeFrameCounter(int fixedFps, util::TickSource ticks) {
    if (fixedFps > 0) {
        return std::make_unique<util::FixedFrameCounter>(static_cast<double>(fixedFps), ticks);
    }
    return std::make_unique<util::VariableFrameCounter>(1.0, ticks);
}

std::vector<std::string> requiredGLFeatures(int glVersion, const std::string& extensionString) {
    std::vector<std::string> features;
    // A glVersion of 15 selects the steps 12, 13, 14 and 15; anything below 12 selects none.
    for (const VersionStep& step : VERSION_STEPS) {
        if (step.version <= glVersion) {
            features.push_back(step.glewName);
        }
    }
    for (const char* extension : EXTENSIONS) {
        if (listsExtension(extensionString, extension)) {
            features.push_back(extension);
        }
    }
    return features;
}

void requireGLFeatures(const std::vector<std::string>& features,
                       const std::function<bool(const std::string&)>& isSupported) {
    for (const std::string& feature : features) {
        if (!isSupported(feature)) {
            throw SDLError("Unable to load the " + featureLabel(feature) + " entry points");
        }
    }
}

SDLApp::SDLApp(int width, int height, bool fullscreen, bool resizable, const std::string& caption,
               const std::string& iconFile, int fsaa, int fixedFps, int glVersion, bool vsync,
               int sleep)
    : sdl_(SDL::instance()) {
    fullscreen_ = fullscreen;
    // Full screen overrides resizable in this field only. With both arguments true it is false,
    // yet the mode flags below still carry SDL_RESIZABLE.
    resizableWindow_ = resizable && !fullscreen;

    // Before the first mode is set, the current video mode is the desktop's.
    const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
    // A width of -1 on a desktop 1920 pixels wide gives 1920, while 800 stays 800. Width and
    // height are decided separately.
    width_ = windowDimension(width, desktop->current_w);
    height_ = windowDimension(height, desktop->current_h);
    const Uint32 flags = videoModeFlags(fullscreen, resizable);

    // The icon must be in place before any video mode is set.
    if (!iconFile.empty()) {
        setIcon(iconFile);
    }
    // OpenGL attributes apply to the context that the next SDL_SetVideoMode creates, so setting
    // them after that call would not affect this window.
    for (const GLAttribute& a : glAttributes(vsync, fsaa)) {
        SDL_GL_SetAttribute(a.attribute, a.value);
    }

    const int bitsPerPixel = SDL_GetVideoInfo()->vfmt->BitsPerPixel;
    screen_ = SDL_SetVideoMode(width_, height_, bitsPerPixel, flags);
    if (screen_ == nullptr) {
        const char* error = SDL_GetError();
        throw SDLError(std::string("Unable to create screen surface : ") +
                       (error != nullptr ? error : ""));
    }
    // Without this, SDL leaves the unicode field of key events at 0, and onKeyDown would receive
    // no characters.
    SDL_EnableUNICODE(1);
    SDL_WM_SetCaption(caption.c_str(), nullptr);

    loadGLEntryPoints(glVersion);
    gl::GL::check();
    gl::GL::check();

    frameCounter_ = makeFrameCounter(fixedFps);
    finished_ = false;
    sleep_ = sleep;
}

SDLApp::~SDLApp() = default;

void SDLApp::delay(std::uint32_t milliseconds) { SDL_Delay(milliseconds); }

void SDLApp::run() {
    // Called here and not in the constructor, where a virtual call would not reach the derived
    // class.
    init();
    // After init, so that the clock's time starts with the first pass.
    frameCounter_->reset();
    while (!finished_) {
        frame(true);
        // sleep_ acts as a switch: 1 and 50 both give a wait of 5 ms. The wait also follows the
        // pass in which finished_ was set.
        if (sleep_ > 0) {
            delay(5);
        }
    }
}

void SDLApp::frame(bool processEvents) {
    if (processEvents) {
        pollEvents();
    }
    // A quit found while polling ends the pass here, before the clock, update and draw. Without
    // event processing, events stay queued but the flag is still tested.
    if (finished_) {
        return;
    }
    // The tick comes before time and dt are read, so that both belong to this pass. A new frame
    // rate is reported before update runs.
    if (frameCounter_->tick()) {
        onFrameRate(static_cast<float>(frameCounter_->fps()));
    }
    const double time = frameCounter_->time();
    const double dt = frameCounter_->dt();
    update(time, dt);
    draw(time);
}

void SDLApp::pollEvents() {
    // One record serves every event of the call; it is not cleared between them.
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    while (SDL_PollEvent(&event) != 0) {
        // State first, then the hook, so that a hook sees the new state.
        switch (event.type) {
            case SDL_KEYDOWN:
                sdl_.keyboard().press(event.key.keysym.sym);
                onKeyDown(event.key.keysym.sym, event.key.keysym.mod, event.key.keysym.unicode);
                break;
            case SDL_KEYUP:
                sdl_.keyboard().release(event.key.keysym.sym);
                onKeyUp(event.key.keysym.sym, event.key.keysym.mod, event.key.keysym.unicode);
                break;
            case SDL_MOUSEMOTION:
                // Computed from the stored positions, not SDL's relative motion: the first
                // event measures from (0, 0).
                previousMouseX_ = mouseX_;
                previousMouseY_ = mouseY_;
                // The old position has to be saved before this overwrites it. Moving from (0, 0)
                // to (100, 50) and then to (110, 45) reports offsets of (100, 50) and (10, -5).
                mouseX_ = event.motion.x;
                mouseY_ = event.motion.y;
                onMouseMove(mouseX_, mouseY_, mouseX_ - previousMouseX_, mouseY_ - previousMouseY_);
                break;
            case SDL_MOUSEBUTTONDOWN:
                onMouseDown(event.button.button);
                break;
            case SDL_MOUSEBUTTONUP:
                onMouseUp(event.button.button);
                break;
            case SDL_JOYAXISMOTION:
                // Scales the signed 16-bit value so that 32767 becomes 1.0; -32768 lands just
                // below -1. Joystick events call no hook: they only update the stored state, and
                // an axis number the device does not have is ignored.
                sdl_.joystick(event.jaxis.which)
                    .setAxis(
                        event.jaxis.axis,
                        static_cast<float>(static_cast<long double>(event.jaxis.value) / 32767));
                break;
            case SDL_JOYBUTTONDOWN:
            case SDL_JOYBUTTONUP:
                // Press and release share this branch because the event's state field tells them
                // apart.
                sdl_.joystick(event.jbutton.which)
                    .setButton(event.jbutton.button, event.jbutton.state == SDL_PRESSED);
                break;
            case SDL_QUIT:
                finished_ = true;
                break;
            case SDL_VIDEORESIZE:
                // Only the stored size changes here. No video mode or viewport is set, so adapting
                // the drawing to the new size is left to onResize.
                width_ = event.resize.w;
                height_ = event.resize.h;
                onResize(width_, height_);
                break;
            default:
                break;
        }
    }
}

}  // namespace sdl
