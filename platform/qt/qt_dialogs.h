// Message boxes with a kind and a set of buttons.
#pragma once

#include "engine/platform/platform.h"

class QWidget;

namespace tamrik::qt {

class QtDialogs final : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  DialogButton Show(DialogKind kind, std::string_view utf8_text,
                    std::initializer_list<DialogButton> buttons) override;

 private:
  QWidget* parent_;
};

}  // namespace tamrik::qt
