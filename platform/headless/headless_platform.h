// Platform services for runs without a window or a sound card: the headless runner and
// the tests. Dialogs are answered from a queue and recorded; the media player is silent
// but takes as long to play a piece as the real one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/music/piece_player.h"
#include "engine/platform/platform.h"
#include "engine/platform/region.h"

namespace tamrik::headless {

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

class ScriptedDialogs final : public Dialogs {
 public:
  DialogButton Show(DialogKind kind, std::string_view utf8_text,
                    std::initializer_list<DialogButton> buttons) override;
  // The next box shown is answered with this button (if it has it; else its first button).
  void QueueAnswer(DialogButton answer) { answers_.push_back(answer); }

  const std::uint32_t* tick = nullptr;  // the current tick, for the record
  std::vector<ShownDialog> shown;       // the first kMaxRecords
  std::size_t unrecorded = 0;           // the boxes shown after those

 private:
  std::deque<DialogButton> answers_;
};

// A media player that opens a file only if it exists and decodes as WAVE or MIDI, and
// reports it playing for its real length, counted in ticks of 20 ms.
class SilentMediaPlayer final : public PiecePlayer {
 public:
  void Stop() override { remaining_ticks_ = 0; }
  bool Stopped() const override { return remaining_ticks_ <= 0; }
  void AdvanceTick() override {
    if (remaining_ticks_ > 0) --remaining_ticks_;
  }
  void SetVolume(int percent) override { volume_ = percent; }
  int Volume() const { return volume_; }

  // Ticks a piece of this many milliseconds plays.
  static std::int64_t TicksFor(std::int64_t milliseconds) { return (milliseconds + 19) / 20; }

 private:
  // The piece's kind and length without its data, from what was read before while the file
  // is unchanged, so that a scenario switching between pieces does not read them whole again
  // every time.
  MusicPiece Read(const std::string& path) override;
  bool OpenPiece(MusicPiece piece) override {
    length_ticks_ = TicksFor(piece.length_ms);
    return true;
  }
  void ClosePiece() override { remaining_ticks_ = 0; }
  bool PlayPiece() override {
    remaining_ticks_ = std::max<std::int64_t>(1, length_ticks_);
    return true;
  }

  // What was read of each file, with the size and time stamp it was read at.
  struct KnownPiece {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type stamp;
    MusicPiece piece;  // without its data
  };
  std::unordered_map<std::string, KnownPiece> known_;

  std::int64_t length_ticks_ = 0;
  std::int64_t remaining_ticks_ = 0;
  int volume_ = 100;
};

class ScriptedCursor final : public SystemCursor {
 public:
  int ShowCursor(bool show) override { return show ? ++count_ : --count_; }
  Point Position() const override { return position; }
  bool Visible() const { return count_ >= 0; }

  Point position;

 private:
  int count_ = 0;
};

class HeadlessWindow final : public Window {
 public:
  HeadlessWindow(int width, int height) : width_(width), height_(height) {}
  // The client area of a desktop window changes size.
  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  void Invalidate(const Rect& rect) override { invalidated.Add(rect); }
  void ScreenTextDrawn(std::string_view utf8) override;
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

// The time of day of the run itself: 20 ms per tick from midnight, so runs repeat exactly.
class TickClock final : public Clock {
 public:
  std::uint32_t MillisecondsOfDay() const override { return tick ? *tick * 20u : 0u; }
  const std::uint32_t* tick = nullptr;
};

}  // namespace tamrik::headless
