// The message boxes of the browser page: in-page modal dialogs (the page's dialogs.js). The
// tick that shows one is suspended until the player answers; every box is recorded for the
// state file, as the headless runs record theirs.
#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/platform/platform.h"
#include "platform/record/records.h"

namespace tamrik::web {

class WebDialogs final : public Dialogs, public record::DialogRecord {
 public:
  DialogButton Show(DialogKind kind, std::string_view utf8_text,
                    std::initializer_list<DialogButton> buttons) override;
};

}  // namespace tamrik::web
