// platform/record: the records of a run that its state file reports (the message boxes shown
// and their answers, the texts drawn on the screen, what the core invalidated on its window)
// and the state file itself as JSON. The headless runs and the browser page keep them alike,
// so both write the same state file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/region.h"

namespace tamrik::record {

// The dialogs and the screen texts of a run are recorded up to this many each; the rest are
// only counted, so that a scenario looping over a fault cannot exhaust memory.
inline constexpr std::size_t kMaxRecords = 10000;

// Keeps a record while fewer than kMaxRecords are kept, else only counts it.
template <typename T>
void Record(std::vector<T>& records, std::size_t& unrecorded, T record) {
  if (records.size() < kMaxRecords) {
    records.push_back(std::move(record));
  } else {
    ++unrecorded;
  }
}

struct ShownDialog {
  std::uint32_t tick = 0;
  DialogKind kind = DialogKind::Information;
  std::string text;
  DialogButton answer = DialogButton::OK;
};

// The boxes a dialog service showed, with the player's answers.
class DialogRecord {
 public:
  void Keep(DialogKind kind, std::string_view utf8_text, DialogButton answer) {
    Record(shown, unrecorded, ShownDialog{tick ? *tick : 0, kind, std::string(utf8_text), answer});
  }

  const std::uint32_t* tick = nullptr;  // the current tick, for the record
  std::vector<ShownDialog> shown;       // the first kMaxRecords
  std::size_t unrecorded = 0;           // the boxes shown after those
};

// A window that shows nothing itself: it records the parts the core invalidated (which
// whoever shows the canvas reads and clears) and the texts drawn on the screen.
class RecordingWindow final : public Window {
 public:
  RecordingWindow(int width, int height) : width_(width), height_(height) {}
  // The client area of a desktop window changes size.
  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  void Invalidate(const Rect& rect) override { invalidated.Add(rect); }
  void ScreenTextDrawn(std::string_view utf8) override {
    Record(screen_text, screen_text_unrecorded, std::pair(tick ? *tick : 0, std::string(utf8)));
  }
  void Quit(int exit_code) override {
    quit = true;
    this->exit_code = exit_code;
    if (on_quit) on_quit();
  }

  std::function<void()> on_quit;  // runs before the engine frees its surfaces

  const std::uint32_t* tick = nullptr;
  Region invalidated;  // the parts of the window invalidated since whoever reads it cleared it
  std::vector<std::pair<std::uint32_t, std::string>> screen_text;  // the first kMaxRecords
  std::size_t screen_text_unrecorded = 0;                          // the texts after those
  bool quit = false;
  int exit_code = 0;

 private:
  int width_;
  int height_;
};

}  // namespace tamrik::record
