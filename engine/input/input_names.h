// The keys and gamepad controls the input layer knows, and their names in the runner's
// scripts. Each platform translates its own key codes and pad events to these.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamrik {

// Keys with a meaning of their own (Ctrl, held for fast-forward, comes as a modifier;
// BackTab is Shift+Tab).
enum class InputKey {
  Enter,
  Space,
  Escape,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  PageUp,
  PageDown,
  A,
  Tab,
  BackTab
};

// The buttons of the standard gamepad layout.
enum class PadButton {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight
};

enum class PadStick { Left, Right };

// Names as the runner's scripts write them: "enter", "dpad-down", "right-stick"...
std::optional<InputKey> InputKeyNamed(std::string_view name);
std::optional<PadButton> PadButtonNamed(std::string_view name);
std::optional<PadStick> PadStickNamed(std::string_view name);
// Every name of each kind, joined by '|', for the runner's messages.
std::string InputKeyNames();
std::string PadButtonNames();

}  // namespace tamrik
