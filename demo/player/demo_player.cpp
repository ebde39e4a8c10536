/*
 * Plays the demo title from a Plan on a headless engine, one tick at a time. Before each tick,
 * Decide (or DecideWithoutMouse for keys and pad) looks at the visible panels and the name of
 * MainProc, takes the next answer off the matching queue and sends it through Input. Input both
 * records the line in script_ and applies it to h_, so the returned script matches what the engine
 * was given. After the tick, Play notes when wait states and pictures first appeared, for
 * FirstSeen and Shown.
 */
#include "demo/player/demo_player.h"

#include <algorithm>
#include <stdexcept>

#include "engine/input/input_actions.h"
#include "engine/text/message.h"

#include "platform/headless/input_script.h"

namespace tamrik::demo {

Plan StraightThroughPlan() {
  Plan plan;
  plan.choices = {1, 1, 2, 2, 1, 2};
  plan.picks = {{8 + 266, 8 + 248},
                {8 + 266, 8 + 248},
                {8 + 146, 8 + 249},
                {8 + 460, 8 + 60},
                {8 + 388, 8 + 186}};
  plan.names = {{"ハル", "日向"}, {"ミオ", "月島"}};
  return plan;
}

Plan SavesPlan() {
  Plan plan;
  plan.choices = {1, 2, 1, 1, 2, 1, 2, 2, 1, 2};
  plan.picks = {{8 + 388, 8 + 186}};
  plan.names = {{"ハル", "日向"}, {"ミオ", "月島"}};
  // In order: save into slot 1 and close; save again with the overwrite answered and close; close
  // the panel once after "continue"; then load slot 1.
  plan.panel = {{1, ""}, {0, ""}, {1, "OK"}, {0, ""}, {0, ""}, {1, ""}};
  return plan;
}

Plan LoadPlan() {
  Plan plan;
  plan.choices = {2, 1, 2};
  plan.panel = {{1, ""}};
  return plan;
}

Player::Player(const std::filesystem::path& data_folder, const std::filesystem::path& slots,
               Plan plan, Device device)
    : plan_(std::move(plan)), device_(device) {
  StartupOptions options;
  options.exe_folder = slots.string() + "/";
  options.data_dir = data_folder.string() + "/";
  h_.Start(options);
}

const std::string& Player::Play(int limit,
                                const std::function<void(const Engine&, int tick)>& watch) {
  // The limit counts all ticks since construction, so a later call needs a higher limit to go on.
  while (tick_ < limit && !h_.engine.shell.ended) {
    // Must run before tick_ is raised, because Input stamps its lines with tick_ + 1, the tick
    // about to run.
    Decide();
    ++tick_;
    h_.Tick();
    if (watch) watch(h_.engine, tick_);
    const auto* proc = h_.engine.shell.MainProc;
    const std::string name = proc ? proc->name : "";
    if (!first_seen_.count(name)) first_seen_[name] = tick_;
    const bool changing = name == "MeshOutProc" || name == "SwapProc" || name == "MeshInProc";
    // While one of these transitions runs the new picture is not complete yet, so its name is not
    // recorded until they are over.
    if (!changing && !shown_.count(h_.engine.gfx.cgname)) shown_[h_.engine.gfx.cgname] = tick_;
  }
  return script_;
}

int Player::FirstSeen(const std::string& proc) const {
  const auto it = first_seen_.find(proc);
  // 0 cannot be mistaken for a real tick, as the first one recorded is 1.
  return it == first_seen_.end() ? 0 : it->second;
}

int Player::Shown(const std::string& picture) const {
  const auto it = shown_.find(picture);
  return it == shown_.end() ? 0 : it->second;
}

// Inputs for the coming tick, from the wait state the last tick left.
void Player::Decide() {
  if (device_ != Device::Mouse) {
    DecideWithoutMouse();
    return;
  }
  const Engine& e = h_.engine;
  const std::string proc = e.shell.MainProc ? e.shell.MainProc->name : "";
  const Control* name_panel = e.controls.Find("NamePanel");
  const Control* save_panel = e.controls.Find("SavePanel");
  // The panels are tested before the wait state, so an open panel is answered whatever MainProc
  // is.
  if (name_panel && name_panel->visible && !plan_.names.empty()) {
    const auto [given, family] = plan_.names.front();
    plan_.names.pop_front();
    Input("widget FirstNameEdit text " + given);
    Input("widget SecondNameEdit text " + family);
    Input("widget NameEntryButton click");
  } else if (save_panel && save_panel->visible) {
    const PanelStep step = plan_.panel.empty() ? PanelStep{} : plan_.panel.front();
    if (!plan_.panel.empty()) plan_.panel.pop_front();
    if (step.slot == 0) {
      Input("widget SaveCancelButton click");
      return;
    }
    // The answer has to be in place before the click that brings up the message box.
    if (!step.answer.empty()) Input("answer " + step.answer);
    Input("widget SaveList select " + std::to_string(step.slot - 1));
    Input("widget SaveButton click");
  } else if (proc == "ClickWaitProc" || (proc == "TypeProc" && e.text.cwait)) {
    if (Lingers(proc)) return;
    Input("click left");
  } else if (proc == "ChoiceProc" && !plan_.choices.empty()) {
    if (Lingers(proc)) return;
    const int row = plan_.choices.front() - 1;
    plan_.choices.pop_front();
    // Menu rows are 19 pixels apart, and the 8 aims inside the row: the second row is clicked at
    // screen point (292, 551).
    Input("move " + std::to_string(kDispX + 100) + " " +
          std::to_string(kDispY + 380 + 19 * row + 8));
    Input("click left");
  } else if (proc == "PickPressProc" && !plan_.picks.empty() && !pressed_) {
    // The pick's cursors point 16 pixels right of and below where they are drawn.
    const auto [x, y] = plan_.picks.front();
    plan_.picks.pop_front();
    Input("move " + std::to_string(kDispX + x - 16) + " " + std::to_string(kDispY + y - 16));
    Input("down left");
    // The release is left to a later call, so the button stays down for at least one tick.
    pressed_ = true;
  } else if (pressed_) {
    Input("up");
    pressed_ = false;
  }
}

void Player::Press(const char* key, const char* button) {
  Input(device_ == Device::Keyboard ? std::string("key ") + key : std::string("pad ") + button);
}

void Player::GoToStop(const std::function<bool(const PointerStop&)>& wanted) {
  const std::vector<PointerStop> stops = PointerStops(h_.engine);
  const auto target = std::find_if(stops.begin(), stops.end(), wanted);
  if (target == stops.end()) throw std::logic_error("demo player: no such stop");
  // Steps down until the pointer is on the target's index, reading the stops afresh after each
  // press. This relies on Input applying a press at once; all presses carry the same tick number.
  // The bound ends the search if the target is never reached.
  for (std::size_t moves = 0; moves <= stops.size(); ++moves) {
    if (CurrentStop(h_.engine, PointerStops(h_.engine)) == target - stops.begin()) return;
    Press("down", "dpad-down");
  }
  throw std::logic_error("demo player: the stop cannot be reached");
}

// The same plan with keys or a pad: the pointer goes from stop to stop and the advance
// button acts there; names come from the input method.
void Player::DecideWithoutMouse() {
  const Engine& e = h_.engine;
  const std::string proc = e.shell.MainProc ? e.shell.MainProc->name : "";
  const Control* name_panel = e.controls.Find("NamePanel");
  const Control* save_panel = e.controls.Find("SavePanel");
  const auto control = [](std::string name, int item = -1) {
    return [name, item](const PointerStop& s) { return s.control == name && s.item == item; };
  };
  if (name_panel && name_panel->visible && !plan_.names.empty()) {
    const auto [given, family] = plan_.names.front();
    plan_.names.pop_front();
    Input("widget FirstNameEdit text " + given);
    Input("widget SecondNameEdit text " + family);
    GoToStop(control("NameEntryButton"));
    Press("enter", "a");
  } else if (save_panel && save_panel->visible) {
    const PanelStep step = plan_.panel.empty() ? PanelStep{} : plan_.panel.front();
    if (!plan_.panel.empty()) plan_.panel.pop_front();
    if (step.slot == 0) {
      GoToStop(control("SaveCancelButton"));
    } else {
      if (!step.answer.empty()) Input("answer " + step.answer);
      GoToStop(control("SaveList", step.slot - 1));
    }
    Press("enter", "a");
  } else if (proc == "ClickWaitProc" || (proc == "TypeProc" && e.text.cwait)) {
    if (Lingers(proc)) return;
    // On the keyboard the advance key alternates with the tick's parity, so both keys get used.
    Press(tick_ % 2 ? "space" : "enter", "a");
  } else if (proc == "ChoiceProc" && !plan_.choices.empty()) {
    if (Lingers(proc)) return;
    const int row = plan_.choices.front() - 1;
    plan_.choices.pop_front();
    const std::vector<PointerStop> stops = PointerStops(e);
    // Takes the first stops to be the menu rows in order; at() throws if the plan names a row
    // beyond the list.
    const PointerStop wanted = stops.at(row);
    GoToStop([wanted](const PointerStop& s) { return s.at.x == wanted.at.x && s.at.y == wanted.at.y; });
    Press("enter", "a");
  } else if (proc == "PickPressProc" && !plan_.picks.empty()) {
    // The stop of the region that holds the planned point.
    const auto [x, y] = plan_.picks.front();
    plan_.picks.pop_front();
    const std::int64_t colour = e.gfx.CLS.Pixel(x, y);
    int region = -1;
    for (std::size_t i = 0; i < col16.size(); ++i) {
      // The mask drops the top byte, leaving the 24-bit colour to compare with the pixel. If no
      // entry matches, region stays -1.
      if (colour == (col16[i] & 0xFFFFFFu)) region = static_cast<int>(i);
    }
    GoToStop([region](const PointerStop& s) { return s.region == region; });
    Press("enter", "a");
  }
}

// True while the player stays idle in front of this wait (as its plan says).
bool Player::Lingers(const std::string& proc) {
  // Takes one entry per wait, and lingered_ stops the same wait from taking another. With an entry
  // of 2 the calls return true, true, then false, and the input that follows clears lingered_ for
  // the next wait.
  if (idle_ == 0 && !lingered_) {
    auto& waits = plan_.linger[proc];
    if (!waits.empty()) {
      idle_ = waits.front();
      waits.pop_front();
    }
    lingered_ = true;
  }
  if (idle_ == 0) return false;
  --idle_;
  return true;
}

void Player::Input(const std::string& line) {
  lingered_ = false;
  const std::string text = std::to_string(tick_ + 1) + " " + line + "\n";
  script_ += text;
  std::string error;
  // The recorded text itself is parsed and applied, so a line the script parser would reject fails
  // here and not later in a replay.
  const auto events = headless::ParseInputScript(text, error);
  if (!events) throw std::logic_error("demo player wrote a bad input line: " + error);
  headless::ApplyInput(h_, events->front());
}

}  // namespace tamrik::demo
