// Platform services of the browser page: the text codec, message boxes, the pointer and the
// clock, each reaching the page's script through a thin bridge (web_bridge.h). The boxes
// shown are recorded as the headless runner records them, and the page's window is the
// headless one (what changed, what was drawn on it), so the page can write the runner's
// state file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "platform/headless/headless_platform.h"

namespace tamrik::web {

// Shift-JIS through the browser's own decoder; the encoder is its exact inverse.
class WebTextCodec final : public TextCodec {
 public:
  std::string SjisToUtf8(std::string_view sjis) override;
  std::optional<std::string> Utf8ToSjis(std::string_view utf8) override;
};

// In-page modal boxes. The tick that shows one is suspended until the player answers.
class WebDialogs final : public Dialogs {
 public:
  DialogButton Show(DialogKind kind, std::string_view utf8_text,
                    std::initializer_list<DialogButton> buttons) override;

  const std::uint32_t* tick = nullptr;
  std::vector<headless::ShownDialog> shown;  // the first kMaxRecords
  std::size_t unrecorded = 0;
};

class WebCursor final : public SystemCursor {
 public:
  int ShowCursor(bool show) override;
  Point Position() const override { return position; }
  bool Visible() const { return count_ >= 0; }

  Point position;  // window pixels, set by the page's pointer events

 private:
  int count_ = 0;
};

// The local time of day, or, for runs that must repeat (the page's test mode), 20 ms per
// tick from midnight as the headless runner counts it.
class WebClock final : public Clock {
 public:
  std::uint32_t MillisecondsOfDay() const override;
  const std::uint32_t* tick = nullptr;  // set for the repeating clock
};

}  // namespace tamrik::web
