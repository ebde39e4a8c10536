// The controls of the engine's panels as plain data. Panel logic (values, what is enabled,
// where the focus goes) lives in the core and works on this model; the Qt views show it
// and forward the player's actions, and the headless runner acts on it directly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/geometry.h"
#include "engine/platform/surface.h"

namespace tamrik {

struct Engine;

enum class ControlKind { Panel, Label, Button, Edit, SpinEdit, RadioButton, GroupBox, ListBox };

enum class ControlAction { Click, DblClick, Text, Select, Up, Down, Enter, Change };

using ControlHandler = void (*)(Engine&);

struct Control {
  std::string name;
  std::string parent;  // "" for a panel of the main form
  ControlKind kind = ControlKind::Label;
  Rect bounds;          // relative to the parent
  std::string caption;  // UTF-8: caption, or the text of an edit
  bool visible = true;
  bool enabled = true;
  bool checked = false;
  int value = 0;
  int min_value = 0;
  int max_value = 0;
  int increment = 1;
  std::vector<std::string> items;  // UTF-8 lines of a list box
  int item_index = -1;
  int max_bytes = 0;  // edits: the most Shift-JIS bytes the text may take (0: no limit)
  int tab_order = 0;
  Font font;
  Color color = Rgb(255, 255, 225);  // background (panels: the info-tip colour)
  bool word_wrap = false;
  friend bool operator==(const Control&, const Control&) = default;
};

class Controls {
 public:
  Control& Add(Control control);
  Control* Find(std::string_view name);
  const Control* Find(std::string_view name) const;
  // The control by name; it must exist.
  Control& operator[](std::string_view name);
  const std::vector<Control>& All() const { return controls_; }

  void On(std::string_view name, ControlAction action, ControlHandler handler);
  ControlHandler HandlerFor(std::string_view name, ControlAction action) const;

  std::string focus;  // name of the control that has the focus

 private:
  struct Binding {
    std::string name;
    ControlAction action;
    ControlHandler handler;
  };
  std::vector<Control> controls_;
  std::vector<Binding> bindings_;
};

// The player's action on a control, as the platform's widget or the runner's script reports
// it: clicks, spin arrows and list selections change the model as the control would and
// run the bound handlers. Typing into an edit with a byte limit keeps its text when the new
// one has no Shift-JIS form or takes more bytes. Text and Enter give the control the focus.
// Actions on hidden or disabled controls are ignored. Returns false when there is no such
// control.
bool ActOnControl(Engine& e, std::string_view name, ControlAction action,
                  const std::string& argument = {});

// Sets a spin edit's value within its limits; runs its change handler when the value
// actually changed.
void SetSpinValue(Engine& e, std::string_view name, int value);

// Checks a radio button and unchecks its siblings; runs its click handler when it was not
// checked before.
void CheckRadio(Engine& e, std::string_view name);

}  // namespace tamrik
