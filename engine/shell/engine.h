// engine/shell: the engine's life and the player's input: start-up, the 20 ms tick, mouse
// and keys, the panels' control model and what changed in it, and the engine's own options.
//
// The whole state of one running engine, with the platform it runs on. Every routine of
// the core takes the engine it works on; nothing is global.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/graphics_state.h"
#include "engine/input/input_state.h"
#include "engine/music/music_state.h"
#include "engine/platform/platform.h"
#include "engine/save/save_state.h"
#include "engine/script/script_state.h"
#include "engine/shell/controls.h"
#include "engine/shell/options.h"
#include "engine/shell/wait_state.h"
#include "engine/text/auto_advance.h"
#include "engine/text/backlog.h"
#include "engine/text/text_state.h"

namespace tamrik {

// Keys of the engine's own features (the game itself sees only the modifier code).
enum class EngineKey { PageUp, PageDown, Up, Down, Escape, AutoAdvance };

// Input, view and life-cycle state of the shell.
struct ShellState {
  std::string ExePath;  // folder of the slot files, ending in '/'
  std::string DatPath;  // folder of the data files, normally ending in '/'

  const WaitState* MainProc = nullptr;  // the current wait state, or none

  int msx = 0, msy = 0;  // mouse in canvas pixels, clamped to the canvas
  int clk = 0;           // button pressed since the last tick: 0 none, 1 left, 2 right
  int drg = 0;           // button held: 0 none, 1 left, 2 right
  int sft = 0;           // modifier code of the last key press
  bool spf = true;       // draw the sprite cursor
  bool hold = false;     // the picture view is on
  bool CGHoldEnable = true;
  int wheel = 0;                // wheel notches since the last tick, positive away from the player
  std::vector<EngineKey> keys;  // engine keys pressed since the last tick

  std::uint32_t tick = 0;  // ticks run so far
  bool in_tick = false;    // a tick is running (a modal box inside it keeps events going)
  bool started = false;    // start-up completed
  bool ended = false;      // Shutdown ran or start-up refused
  int exit_code = 0;
};

struct Engine {
  explicit Engine(Platform& p);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Platform& platform;
  ShellState shell;
  ScriptState script;
  GraphicsState gfx;
  TextState text;
  MusicState music;
  SaveState save;
  Controls controls;
  InputState input;  // the pointer as keys and a gamepad drive it
  // The engine's own additions, outside the game's state.
  EngineOptions options;
  bool options_changed = false;  // the engine changed its options itself (the A key)
  ReadingState reading;
  Backlog backlog;
};

// Thrown by Shutdown to unwind to the event handler that runs the engine; it stops
// whatever routine ended the program.
struct ShutdownSignal {};

}  // namespace tamrik
