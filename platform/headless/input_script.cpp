/*
 * Turns the text of an input script into events and plays single events into the engine. Parsing
 * splits each line into tick, verb and arguments and checks them against the verb, so that
 * applying an event can convert its arguments without testing them again. The caller decides when
 * an event is due, as applying one does not look at its tick. Mouse presses, releases and wheel
 * turns are held back from the form while the pointer is over a visible panel.
 */
#include "platform/headless/input_script.h"

#include <sstream>

#include "engine/input/input_actions.h"
#include "engine/shell/front_end.h"
#include "engine/shell/tick.h"
#include "platform/headless/headless_engine.h"

namespace tamrik::headless {
namespace {

// Accepts a string only if the whole of it is a number. Text that is no number, or is too large,
// makes stoll throw and leaves out unchanged; "12x" stops after 2 of 3 characters and is refused,
// though out then holds 12.
bool ParseInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  std::size_t used = 0;
  try {
    out = std::stoll(s, &used);
  } catch (...) {
    return false;
  }
  return used == s.size();
}

std::optional<DialogButton> ButtonNamed(const std::string& s) {
  if (s == "OK") return DialogButton::OK;
  if (s == "Cancel") return DialogButton::Cancel;
  if (s == "Yes") return DialogButton::Yes;
  if (s == "No") return DialogButton::No;
  return std::nullopt;
}

// Splits at each plus sign, so "shift+ctrl" sets two flags in either order. One unknown part
// refuses the whole string, and "none" counts only when it stands alone.
std::optional<Modifiers> ModifiersNamed(const std::string& s) {
  Modifiers m;
  if (s == "none") return m;
  std::stringstream parts(s);
  std::string part;
  while (std::getline(parts, part, '+')) {
    if (part == "shift") {
      m.shift = true;
    } else if (part == "ctrl") {
      m.ctrl = true;
    } else if (part == "alt") {
      m.alt = true;
    } else {
      return std::nullopt;
    }
  }
  return m;
}

bool ParseDeflection(const std::string& s, float& out) {
  if (s.empty()) return false;
  std::size_t used = 0;
  try {
    out = std::stof(s, &used);
  } catch (...) {
    return false;
  }
  // The range test also refuses "nan", which stof accepts, since comparisons with it are false.
  return used == s.size() && out >= -1 && out <= 1;
}

std::optional<ControlAction> ActionNamed(const std::string& s) {
  if (s == "click") return ControlAction::Click;
  if (s == "dblclick") return ControlAction::DblClick;
  if (s == "text") return ControlAction::Text;
  if (s == "select") return ControlAction::Select;
  if (s == "up") return ControlAction::Up;
  if (s == "down") return ControlAction::Down;
  if (s == "enter") return ControlAction::Enter;
  return std::nullopt;
}

// Whether the pointer is over a visible panel: the panel's controls take the click then,
// not the form.
bool OverPanel(const Engine& e, Point p) {
  // Only panels without a parent are tested. The right and bottom edges are outside: a panel from
  // 10 to 20 covers x = 10 to 19.
  for (const Control& c : e.controls.All()) {
    if (c.kind == ControlKind::Panel && c.parent.empty() && c.visible && p.x >= c.bounds.Left &&
        p.x < c.bounds.Right && p.y >= c.bounds.Top && p.y < c.bounds.Bottom) {
      return true;
    }
  }
  return false;
}

// Returns an empty string for a well-formed event, else the usage text for the error message.
// ApplyInput dereferences the looked-up names unchecked, so a verb or name added there needs its
// test here.
std::string Check(const InputEvent& ev) {
  const auto n = ev.args.size();
  long long v = 0;
  if (ev.verb == "move") {
    if (n != 2 || !ParseInt(ev.args[0], v) || !ParseInt(ev.args[1], v)) return "move X Y";
  } else if (ev.verb == "down" || ev.verb == "click") {
    if (n != 1 || (ev.args[0] != "left" && ev.args[0] != "right")) return ev.verb + " left|right";
  } else if (ev.verb == "up" || ev.verb == "keyup") {
    if (n != 0) return ev.verb + " takes no arguments";
  } else if (ev.verb == "keydown") {
    if (n != 1 || !ModifiersNamed(ev.args[0])) return "keydown none|shift|ctrl|alt joined by +";
  } else if (ev.verb == "wheel") {
    if (n != 1 || (ev.args[0] != "up" && ev.args[0] != "down")) return "wheel up|down";
  } else if (ev.verb == "key") {
    if (n != 1 || !InputKeyNamed(ev.args[0])) return "key " + InputKeyNames();
  } else if (ev.verb == "pad") {
    float x = 0;
    // The first argument decides the form: a stick needs exactly two deflections, while a button
    // takes at most one word after it.
    if (n >= 1 && PadStickNamed(ev.args[0])) {
      if (n != 3 || !ParseDeflection(ev.args[1], x) || !ParseDeflection(ev.args[2], x)) {
        return "pad left-stick|right-stick X Y (each from -1 to 1)";
      }
    } else if (n < 1 || n > 2 || !PadButtonNamed(ev.args[0]) ||
               (n == 2 && ev.args[1] != "down" && ev.args[1] != "up")) {
      return "pad " + PadButtonNames() + " [down|up]";
    }
  } else if (ev.verb == "answer") {
    if (n != 1 || !ButtonNamed(ev.args[0])) return "answer OK|Cancel|Yes|No";
  } else if (ev.verb == "widget") {
    if (n < 2 || !ActionNamed(ev.args[1])) return "widget NAME click|dblclick|text|select|up|down|enter";
    if (ev.args[1] == "select" && (n != 3 || !ParseInt(ev.args[2], v))) return "widget NAME select INDEX";
  } else {
    return "unknown verb '" + ev.verb + "'";
  }
  return {};
}

}  // namespace

std::optional<std::vector<InputEvent>> ParseInputScript(const std::string& text,
                                                        std::string& error) {
  std::vector<InputEvent> events;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the number in an error matches the line in the script.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream words(line);
    InputEvent ev;
    ev.line = number;
    std::string tick;
    long long t = 0;
    words >> tick >> ev.verb;
    // A failed parse may leave t at 0 or at a partial number, so its result is tested first. The
    // upper limit makes the cast to 32 bits below lossless.
    if (!ParseInt(tick, t) || t < 1 || t > UINT32_MAX || ev.verb.empty()) {
      error = "line " + std::to_string(number) + ": expected 'TICK VERB ARGS'";
      return std::nullopt;
    }
    ev.tick = static_cast<std::uint32_t>(t);
    std::string word;
    while (words >> word) {
      ev.args.push_back(word);
      if (ev.verb == "widget" && ev.args.size() == 2 && word == "text") {
        // The edit's text is the rest of the line after the single space that follows "text".
        std::string rest;
        std::getline(words, rest);
        // The stream still holds the separating space, so only that one is dropped: "5 widget Name
        // text a  b" gives the text "a  b" with both inner spaces kept.
        ev.args.push_back(rest.empty() ? rest : rest.substr(1));
        break;
      }
    }
    if (ev.verb == "widget" && ev.args.size() == 2 && ev.args[1] == "text") ev.args.emplace_back();
    // The first bad line refuses the whole script, and the events gathered so far are discarded.
    if (std::string problem = Check(ev); !problem.empty()) {
      error = "line " + std::to_string(number) + ": " + problem;
      return std::nullopt;
    }
    events.push_back(std::move(ev));
  }
  return events;
}

// Expects an event that passed Check or was built to the same rules, as the interpreter fuzzer
// does directly. A verb not listed here does nothing.
void ApplyInput(HeadlessEngine& h, const InputEvent& ev) {
  Engine& e = h.engine;
  // Taken from the pointer position before this event, so a click is judged by where earlier moves
  // left the pointer.
  const bool over_panel = OverPanel(e, h.cursor.position);
  Deliver([&] {
    if (ev.verb == "move") {
      h.cursor.position = {std::stoi(ev.args[0]), std::stoi(ev.args[1])};
    } else if (ev.verb == "down" || ev.verb == "click") {
      if (!over_panel) {
        FormMouseDown(e, ev.args[0] == "left" ? MouseButton::Left : MouseButton::Right);
        if (ev.verb == "click") FormMouseUp(e);
      }
    } else if (ev.verb == "up") {
      if (!over_panel) FormMouseUp(e);
    } else if (ev.verb == "keydown") {
      FormKeyDown(e, *ModifiersNamed(ev.args[0]));
    } else if (ev.verb == "keyup") {
      FormKeyUp(e);
    } else if (ev.verb == "wheel") {
      if (!over_panel) FormWheel(e, ev.args[0] == "up" ? 1 : -1);
    } else if (ev.verb == "key") {
      // A key pressed and released alone, as the window delivers it.
      FormKeyDown(e, Modifiers{});
      PressKey(e, *InputKeyNamed(ev.args[0]));
      FormKeyUp(e);
    } else if (ev.verb == "pad") {
      if (const auto stick = PadStickNamed(ev.args[0])) {
        MovePadStick(e, *stick, std::stof(ev.args[1]), std::stof(ev.args[2]));
      } else {
        // A button alone is pressed and released at once.
        const PadButton button = *PadButtonNamed(ev.args[0]);
        // Without a second word both calls below run; "down" only presses and leaves the button
        // held until a later "up".
        const std::string how = ev.args.size() > 1 ? ev.args[1] : "";
        if (how != "up") PressPadButton(e, button);
        if (how != "down") ReleasePadButton(e, button);
      }
    } else if (ev.verb == "answer") {
      // The answer waits in the queue until a box is shown, so it must be applied before the tick
      // that opens the box.
      h.dialogs.QueueAnswer(*ButtonNamed(ev.args[0]));
    } else if (ev.verb == "widget") {
      // Actions without a third argument pass an empty string.
      ActOnControl(e, ev.args[0], *ActionNamed(ev.args[1]), ev.args.size() > 2 ? ev.args[2] : "");
    }
  });
}

}  // namespace tamrik::headless
