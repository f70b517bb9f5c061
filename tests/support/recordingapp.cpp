/*
 * Turns each overridden hook into one line of text, its name followed by its arguments, and passes
 * it to record(), which stores the line and then runs the test's callback. The key and resize
 * hooks also write down state held by the application at that moment, so a test can check the
 * order in which state and hooks change.
 */
#include "support/recordingapp.h"

#include <cstdio>

namespace support {

// Seventeen significant digits tell any two different doubles apart: 0.1 becomes
// 0.10000000000000001. The longest results have about 24 characters, well within the buffer.
std::string exact(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

RecordingApp::RecordingApp(const AppSettings& s)
    : SDLApp(s.width, s.height, s.fullscreen, s.resizable, s.caption, s.iconFile, s.fsaa,
             s.fixedFps, s.glVersion, s.vsync, s.sleep) {}

void RecordingApp::record(const std::string& hook, const std::string& call) {
    // Stored before the callback runs, so the callback finds its own call as the last entry.
    calls.push_back(call);
    if (onCall) {
        onCall(*this, hook);
    }
}

void RecordingApp::draw(double time) { record("draw", "draw " + exact(time)); }

void RecordingApp::update(double time, double dt) {
    record("update", "update " + exact(time) + " " + exact(dt));
}

namespace {

// The last word is the keyboard's state for the key, not the hook's direction: key 27 without
// modifier or character, held during onKeyDown, gives "onKeyDown 27 0 0 down".
std::string keyCall(const char* name, int key, int mod, std::uint16_t unicode, bool pressed) {
    return std::string(name) + " " + std::to_string(key) + " " + std::to_string(mod) + " " +
           std::to_string(unicode) + (pressed ? " down" : " up");
}

}  // namespace

void RecordingApp::onKeyUp(int key, int mod, std::uint16_t unicode) {
    record("onKeyUp", keyCall("onKeyUp", key, mod, unicode, sdl_.keyboard().isPressed(key)));
}

void RecordingApp::onKeyDown(int key, int mod, std::uint16_t unicode) {
    record("onKeyDown", keyCall("onKeyDown", key, mod, unicode, sdl_.keyboard().isPressed(key)));
}

void RecordingApp::onMouseMove(int x, int y, int dx, int dy) {
    record("onMouseMove", "onMouseMove " + std::to_string(x) + " " + std::to_string(y) + " " +
                              std::to_string(dx) + " " + std::to_string(dy));
}

void RecordingApp::onMouseDown(int button) {
    record("onMouseDown", "onMouseDown " + std::to_string(button));
}

void RecordingApp::onMouseUp(int button) {
    record("onMouseUp", "onMouseUp " + std::to_string(button));
}

void RecordingApp::onResize(int width, int height) {
    // The stored size stands beside the arguments to show whether the fields were already updated
    // when the hook ran.
    record("onResize", "onResize " + std::to_string(width) + " " + std::to_string(height) +
                           " stored " + std::to_string(width_) + " " + std::to_string(height_));
}

void RecordingApp::onFrameRate(float fps) { record("onFrameRate", "onFrameRate " + exact(fps)); }

void RecordingApp::init() { record("init", "init"); }

void RecordingApp::delay(std::uint32_t milliseconds) {
    record("delay", "delay " + std::to_string(milliseconds));
}

}  // namespace support
