// Gamepads on the desktop through SDL2's game controller API and its built-in controller
// database: hot-plugged pads are opened as they come, and their buttons and sticks are
// handed to the engine's input layer in the standard layout.
#pragma once

#include <map>
#include <set>
#include <vector>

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
  // platform's tick timer, never while the engine is inside a tick.
  void Poll(Engine& e);
  // Reads them while a message box is open inside the engine's tick, where the engine cannot
  // take them: returns the buttons pressed, for the box. A button the engine saw pressed and
  // that is let go meanwhile, and where the sticks stand, reach the engine at the next Poll;
  // a press made here never does.
  std::vector<PadButton> TakePressesForBox();
  int Count() const { return static_cast<int>(open_.size()); }

 private:
  // Reads the pending events: into the engine when e is given, else into box_presses.
  void Read(Engine* e, std::vector<PadButton>* box_presses);
  float Axis(int sdl_axis) const;  // the last deflection of an SDL axis, 0 before any

  bool started_ = false;
  std::map<int, void*> open_;             // joystick instance id -> SDL_GameController*
  std::map<int, std::set<int>> held_;     // instance id -> buttons the engine holds
  std::map<int, float> axes_;             // SDL axis -> deflection, the last pad's
  std::vector<PadButton> owed_releases_;  // let go while a box was open
  bool sticks_owed_ = false;              // the sticks moved while a box was open
};

}  // namespace tamrik::sdl
