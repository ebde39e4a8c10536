/*
 * Holds the panel controls with their handlers and turns player actions into model changes.
 * ActOnControl finds the control, drops the action if it or a panel above it is hidden or
 * disabled, updates the model and then runs the bound handler, which therefore sees the new state.
 * SetSpinValue and CheckRadio do the same for their kinds and can also be called directly, without
 * that usability test.
 */
#include "engine/shell/controls.h"

#include <algorithm>
#include <cassert>

#include "engine/shell/engine.h"
#include "engine/text/name_panel.h"

namespace tamrik {

Control& Controls::Add(Control control) {
  controls_.push_back(std::move(control));
  // The reference lasts only until the next Add, which may move the whole vector.
  return controls_.back();
}

Control* Controls::Find(std::string_view name) {
  for (Control& c : controls_) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

const Control* Controls::Find(std::string_view name) const {
  return const_cast<Controls*>(this)->Find(name);
}

Control& Controls::operator[](std::string_view name) {
  Control* c = Find(name);
  assert(c && "unknown control");
  return *c;
}

void Controls::On(std::string_view name, ControlAction action, ControlHandler handler) {
  bindings_.push_back({std::string(name), action, handler});
}

ControlHandler Controls::HandlerFor(std::string_view name, ControlAction action) const {
  // The first binding for a name and action wins.
  for (const Binding& b : bindings_) {
    if (b.name == name && b.action == action) return b.handler;
  }
  return nullptr;
}

namespace {

void Run(Engine& e, std::string_view name, ControlAction action) {
  if (ControlHandler h = e.controls.HandlerFor(name, action)) h(e);
}

// A control acts only while it and every panel above it are visible and enabled.
bool Usable(const Controls& controls, const Control& c) {
  // Climbs by parent name until a control has no parent; a parent name that is not found also ends
  // the climb.
  for (const Control* p = &c; p; p = p->parent.empty() ? nullptr : controls.Find(p->parent)) {
    if (!p->visible || !p->enabled) return false;
  }
  return true;
}

// An edit with a byte limit refuses a text that has no Shift-JIS form or is too long for it,
// and keeps the text it had.
bool Fits(Engine& e, const Control& c, const std::string& text) {
  if (c.kind != ControlKind::Edit || c.max_bytes <= 0) return true;
  return NameFits(e.platform.codec->Utf8ToSjis(text), c.max_bytes);
}

}  // namespace

void SetSpinValue(Engine& e, std::string_view name, int value) {
  Control& spin = e.controls[name];
  const int clamped = std::clamp(value, spin.min_value, spin.max_value);
  // Compares the clamped value, so a spin already at its maximum of 10 and asked for 11 runs no
  // handler.
  if (clamped == spin.value) return;
  spin.value = clamped;
  Run(e, name, ControlAction::Change);
}

void CheckRadio(Engine& e, std::string_view name) {
  Control& radio = e.controls[name];
  // Read before the loop below, which overwrites it.
  const bool was_checked = radio.checked;
  for (const Control& c : e.controls.All()) {
    // Only radio buttons with the same parent form a group; the whole group is settled before the
    // click handler runs.
    if (c.kind == ControlKind::RadioButton && c.parent == radio.parent) {
      e.controls[c.name].checked = c.name == name;
    }
  }
  if (!was_checked) Run(e, name, ControlAction::Click);
}

bool ActOnControl(Engine& e, std::string_view name, ControlAction action,
                  const std::string& argument) {
  Control* c = e.controls.Find(name);
  if (!c) return false;
  // True still, because the control exists; false is kept for an unknown name.
  if (!Usable(e.controls, *c)) return true;
  // An own copy, so the name outlives any change a handler makes to the string the caller's view
  // refers to.
  const std::string key(name);
  switch (action) {
    case ControlAction::Click:
      if (c->kind == ControlKind::RadioButton) {
        // A click on the checked button still reports a click.
        if (c->checked) {
          Run(e, key, action);
        } else {
          CheckRadio(e, key);
        }
        return true;
      }
      // Set before the handler runs, so a handler that moves the focus has the last word.
      e.controls.focus = key;
      Run(e, key, action);
      return true;
    case ControlAction::Text:
      e.controls.focus = key;
      // A refused text runs no handler, though the edit has already taken the focus.
      if (!Fits(e, *c, argument)) return true;
      c->caption = argument;
      Run(e, key, action);
      return true;
    case ControlAction::Select:
      if (c->kind == ControlKind::ListBox) {
        const int index = std::atoi(argument.c_str());
        // With three items "2" selects the last and "3" gives -1, no selection. Text that is not a
        // number reads as 0, the first item.
        c->item_index = index >= 0 && index < static_cast<int>(c->items.size()) ? index : -1;
      }
      e.controls.focus = key;
      Run(e, key, action);
      return true;
    case ControlAction::Up:
    case ControlAction::Down:
      if (c->kind == ControlKind::SpinEdit) {
        const int step = action == ControlAction::Up ? c->increment : -c->increment;
        SetSpinValue(e, key, c->value + step);
      }
      return true;
    case ControlAction::Enter:
      e.controls.focus = key;
      // Enter on a focused button presses it.
      Run(e, key, c->kind == ControlKind::Button ? ControlAction::Click : ControlAction::Enter);
      return true;
    case ControlAction::DblClick:
    case ControlAction::Change:
      Run(e, key, action);
      return true;
  }
  return true;
}

}  // namespace tamrik
