// Message boxes with a kind and a set of buttons.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/input/input_names.h"
#include "engine/platform/platform.h"
#include "platform/qt/pad_press_timer.h"

class QWidget;

namespace tamrik::qt {

class QtDialogs final : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  // Where an open box reads the pad buttons pressed since it last asked: A presses the
  // button with the focus, B closes the box as Escape does, the D-pad moves the focus.
  void SetPadPresses(PadPressSource source) {
    pad_presses_ = std::move(source);
  }
  DialogButton Show(DialogKind kind, std::string_view utf8_text,
                    std::initializer_list<DialogButton> buttons) override;

 private:
  QWidget* parent_;
  PadPressSource pad_presses_;
};

}  // namespace tamrik::qt
