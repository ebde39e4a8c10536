// Platform services for runs without a window or a sound card: the headless runner and
// the tests. Dialogs are answered from a queue and recorded; the media player is silent
// but takes as long to play a piece as the real one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/platform.h"
#include "platform/record/records.h"

namespace tamrik::headless {

// Answers each box from a queue and keeps a record of it.
class ScriptedDialogs final : public Dialogs, public record::DialogRecord {
 public:
  DialogButton Show(DialogKind kind, std::string_view utf8_text,
                    std::initializer_list<DialogButton> buttons) override;
  // The next box shown is answered with this button (if it has it; else its first button).
  void QueueAnswer(DialogButton answer) { answers_.push_back(answer); }

 private:
  std::deque<DialogButton> answers_;
};

// A media player that opens a file only if it exists and decodes as WAVE or MIDI, and
// reports it playing for its real length, counted in ticks of 20 ms.
class SilentMediaPlayer final : public MediaPlayer {
 public:
  const std::string& FileName() const override { return file_name_; }
  void SetFileName(const std::string& path) override { file_name_ = path; }
  bool Open() override;
  void Play() override;
  void Stop() override;
  bool Stopped() const override { return remaining_ticks_ <= 0; }
  int Error() const override { return error_; }
  void AdvanceTick() override {
    if (remaining_ticks_ > 0) --remaining_ticks_;
  }
  void SetVolume(int percent) override { volume_ = percent; }
  int Volume() const { return volume_; }

  // Ticks a piece of this many milliseconds plays.
  static std::int64_t TicksFor(std::int64_t milliseconds) { return (milliseconds + 19) / 20; }

 private:
  // The playing time of the file, -1 when it is no WAVE or MIDI file or cannot be read.
  std::int64_t LengthMs(const std::string& path);

  // Lengths of the files opened before, each with the size and time stamp it was read at, so
  // that a scenario switching between pieces does not read them whole again every time.
  struct KnownLength {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type stamp;
    std::int64_t ms = -1;
  };
  std::unordered_map<std::string, KnownLength> lengths_;

  std::string file_name_;
  std::string open_file_;
  std::int64_t length_ticks_ = 0;
  std::int64_t remaining_ticks_ = 0;
  bool at_end_ = false;
  int error_ = 0;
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

// The time of day of the run itself: 20 ms per tick from midnight, so runs repeat exactly.
class TickClock final : public Clock {
 public:
  std::uint32_t MillisecondsOfDay() const override { return tick ? *tick * 20u : 0u; }
  const std::uint32_t* tick = nullptr;
};

}  // namespace tamrik::headless
