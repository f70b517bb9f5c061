#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace sdl {

// One opened joystick with the last button and axis values the event dispatch stored. The
// values stay as last written: nothing polls the device.
class SDLJoystick {
  public:
    // Opens the device with this SDL index. When SDL cannot open it, the joystick has no
    // buttons, no axes and an empty name.
    explicit SDLJoystick(int index);
    // Closes the device, but only while SDL still reports this index as opened.
    virtual ~SDLJoystick();

    SDLJoystick(const SDLJoystick&) = delete;
    SDLJoystick& operator=(const SDLJoystick&) = delete;

    // A button or axis number outside the device reads as false or 0 and is not stored.
    virtual bool button(int i) const;
    virtual void setButton(int i, bool pressed);
    virtual void setAxis(int i, float value);
    virtual float axis(int i) const;
    virtual int numAxes() const;
    virtual int numButtons() const;
    virtual std::string name() const;

  private:
    SDL_Joystick* handle_;
    int index_;
    std::vector<bool> buttons_;
    std::vector<float> axes_;
    std::string name_;
};

}  // namespace sdl
