// Message boxes of a scripted installation: each text goes to standard error, and each
// question takes the answer that goes on without a player: OK to install, No to starting
// the game.
#pragma once

#include <algorithm>
#include <iostream>

#include "engine/platform/platform.h"

namespace tamrik::setup {

class ConsoleDialogs final : public Dialogs {
 public:
  DialogButton Show(DialogKind kind, std::string_view utf8_text,
                    std::initializer_list<DialogButton> buttons) override {
    std::cerr << "setup: " << (kind == DialogKind::Error ? "error: " : "") << utf8_text << "\n";
    for (DialogButton wanted : {DialogButton::OK, DialogButton::No}) {
      if (std::find(buttons.begin(), buttons.end(), wanted) != buttons.end()) return wanted;
    }
    return buttons.size() ? *buttons.begin() : DialogButton::OK;
  }
};

}  // namespace tamrik::setup
