// Platform services of the browser page: the text codec, message boxes, the pointer, the
// window and the clock. Each reaches the page's script through a thin bridge (web_bridge.h);
// the records of boxes and screen texts are kept as the headless runner keeps them, so the
// page can write the runner's state file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/region.h"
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

class WebWindow final : public Window {
 public:
  WebWindow(int width, int height) : width_(width), height_(height) {}
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  void Invalidate(const Rect& rect) override { invalidated.Add(rect); }
  void ScreenTextDrawn(std::string_view utf8) override;
  void Quit(int exit_code) override {
    quit = true;
    this->exit_code = exit_code;
  }

  const std::uint32_t* tick = nullptr;
  Region invalidated;  // what the page has still to copy onto its canvas
  std::vector<std::pair<std::uint32_t, std::string>> screen_text;  // the first kMaxRecords
  std::size_t screen_text_unrecorded = 0;
  bool quit = false;
  int exit_code = 0;

 private:
  int width_;
  int height_;
};

// The local time of day, or, for runs that must repeat (the page's test mode), 20 ms per
// tick from midnight as the headless runner counts it.
class WebClock final : public Clock {
 public:
  std::uint32_t MillisecondsOfDay() const override;
  const std::uint32_t* tick = nullptr;  // set for the repeating clock
};

}  // namespace tamrik::web
