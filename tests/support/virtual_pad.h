// A virtual pad of the standard layout, plugged in through SDL's joystick API for as long as
// it lives (SDL's controller subsystem must have started: the window under test starts it).
#pragma once

#include <SDL.h>

#include <string>

namespace tamrik::test {

class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ < 0) {
      error_ = SDL_GetError();
      return;
    }
    joystick_ = SDL_JoystickOpen(index_);
    if (!joystick_) error_ = SDL_GetError();
  }
  ~VirtualPad() {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
  }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Empty once the pad is plugged in; else why it is not.
  const std::string& error() const { return error_; }
  // Sets a button down or up.
  void Set(int button, bool down) { SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0); }
  // The pad's joystick instance, by which SDL names the game controller opened on it.
  SDL_JoystickID InstanceId() const { return SDL_JoystickInstanceID(joystick_); }
  // Whether the button state read last (by the window, or by an open box) has it down.
  bool ReadDown(int button) { return SDL_JoystickGetButton(joystick_, button) == 1; }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
  std::string error_;
};

}  // namespace tamrik::test
