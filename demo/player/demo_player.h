// A scripted player of the bundled demo title: it drives a headless engine in-process and
// answers whatever the game waits for from a plan (menu rows, picture points, names, save
// panel steps, idle pauses), writing each input down as a tamrik-run input script so that
// the runner can replay the same game. The end-to-end tests and the playthrough benchmark
// play with it.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/input/pointer_stops.h"
#include "engine/shell/engine.h"
#include "platform/headless/headless_engine.h"

namespace tamrik::demo {

// Where the window shows canvas pixel (0, 0) on the default 1024 x 768 screen at 100 %.
constexpr int kDispX = 192, kDispY = 144;

// One step in the save and load panel: the slot line to save into or load from (1 to 6), or
// 0 to close the panel; answer, when set, answers the message box the step brings up.
struct PanelStep {
  int slot = 0;
  std::string answer;
};

// Answers for each kind of question, in the order the game asks them.
struct Plan {
  std::deque<int> choices;                // 1-based menu rows
  std::deque<std::pair<int, int>> picks;  // canvas points the cursor's hot spot should touch
  std::deque<std::pair<std::string, std::string>> names;  // given and family name (UTF-8)
  std::deque<PanelStep> panel;  // when none is left, the panel is closed at once
  // Ticks to stay idle before answering a wait state of this name, one entry per occurrence.
  std::map<std::string, std::deque<int>> linger;
};

// New game; sweets on the way; no save; in the club room the cat (twice), the book, a bare
// wall and at last the telescope; on the hill the wish said out loud; then quit.
Plan StraightThroughPlan();

// New game straight to the club room, saved into slot 1; the telescope at once; saved again
// into slot 1 before the hill (the overwrite confirmed); the wish kept secret; play again;
// "continue" closed once, then slot 1 loaded: the hill again, the wish said out loud; quit.
Plan SavesPlan();

// From the title: "continue", slot 1 loaded (a save made before the hill); the wish said out
// loud; quit.
Plan LoadPlan();

// What the player plays with: the mouse, or the keys or a gamepad alone (the pointer
// moved between what can be chosen, names typed through the input method).
enum class Device { Mouse, Keyboard, Pad };

class Player {
 public:
  // Starts the demo title in data_folder with its slot files in slots.
  Player(const std::filesystem::path& data_folder, const std::filesystem::path& slots, Plan plan,
         Device device = Device::Mouse);

  // Plays until the program ends or the tick limit; returns the input script. watch, when
  // given, sees the engine after every tick.
  const std::string& Play(int limit,
                          const std::function<void(const Engine&, int tick)>& watch = {});

  Engine& engine() { return h_.engine; }
  headless::HeadlessEngine& headless() { return h_; }
  int tick() const { return tick_; }
  // The first tick after which a wait state was installed, or 0.
  int FirstSeen(const std::string& proc) const;
  // The first tick after which a picture stood complete on the screen, or 0.
  int Shown(const std::string& picture) const;
  const Plan& plan() const { return plan_; }

 private:
  void Decide();
  void DecideWithoutMouse();
  // Moves the pointer to the stop that matches, with the arrow keys or the D-pad.
  void GoToStop(const std::function<bool(const PointerStop&)>& wanted);
  void Press(const char* key, const char* button);
  bool Lingers(const std::string& proc);
  void Input(const std::string& line);

  headless::HeadlessEngine h_;
  Plan plan_;
  Device device_;
  std::string script_;
  int tick_ = 0;
  bool pressed_ = false;
  int idle_ = 0;           // ticks left to stay idle
  bool lingered_ = false;  // the current wait has had its linger
  std::map<std::string, int> first_seen_;
  std::map<std::string, int> shown_;
};

}  // namespace tamrik::demo
