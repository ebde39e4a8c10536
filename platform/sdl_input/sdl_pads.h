// Gamepads on the desktop through SDL2's game controller API and its built-in controller
// database: hot-plugged pads are opened as they come, and their buttons and sticks are
// handed to the engine's input layer in the standard layout.
#pragma once

#include <map>
#include <set>

namespace tamrik {
struct Engine;
enum class PadButton;
}  // namespace tamrik

namespace tamrik::sdl {

class Pads {
 public:
  Pads();  // starts SDL's game controller subsystem; without it no pad is ever read
  ~Pads();
  Pads(const Pads&) = delete;
  Pads& operator=(const Pads&) = delete;

  // Reads SDL's pending controller events and hands them to the engine; called from the
  // platform's tick timer.
  void Poll(Engine& e);
  int Count() const { return static_cast<int>(open_.size()); }

 private:
  bool started_ = false;
  std::map<int, void*> open_;              // joystick instance id -> SDL_GameController*
  std::map<int, std::set<int>> held_;      // instance id -> buttons held (PadButton values)
  std::map<int, float> axes_;              // SDL axis -> deflection, the last pad's
};

}  // namespace tamrik::sdl
