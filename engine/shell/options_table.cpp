/*
 * Describes each key of the options file in one table row: its section, its allowed values, how to
 * read and write its field, and its help. Every value passes through as an int, whatever the
 * field's type: a switch is 0 or 1, a choice is the index of its word, a number is itself. Parse
 * turns file text into that int and Text turns it back, while the row's get and set link it to
 * EngineOptions.
 */
#include "engine/shell/options_table.h"

#include <algorithm>
#include <charconv>

namespace tamrik {
namespace {

using O = EngineOptions;

constexpr std::string_view kWindow = "Window";
constexpr std::string_view kSound = "Sound";
constexpr std::string_view kReading = "Reading";

constexpr OptionSpec Words(std::string_view section, std::string_view key,
                           std::array<std::string_view, 3> words, int (*get)(const O&),
                           void (*set)(O&, int), std::string_view help) {
  // A row with two words leaves the third empty, which makes 1 the last index: {"off", "on"} takes
  // 0 and 1, {"original", "fit", "integer"} takes 0 to 2.
  const int last = words[2].empty() ? 1 : 2;
  return {section, key, OptionKind::Words, words, 0, last, get, set, help};
}

// Both limits are themselves allowed; the words stay empty, as Text and Parse do not look at them
// for a number.
constexpr OptionSpec Number(std::string_view section, std::string_view key, int min, int max,
                            int (*get)(const O&), void (*set)(O&, int), std::string_view help) {
  return {section, key, OptionKind::Number, {}, min, max, get, set, help};
}

// In the order the file is written.
constexpr std::array kTable = {
    Words(
        kWindow, "Mode", {"fullscreen", "window"}, [](const O& o) { return int{o.windowed}; },
        [](O& o, int v) { o.windowed = v != 0; },
        "full screen, or a desktop window (Alt+Enter)"),
    Number(
        kWindow, "Width", kMinWindowSize, kMaxWindowSize,
        [](const O& o) { return o.window_width; }, [](O& o, int v) { o.window_width = v; },
        "width of the desktop window's client area"),
    Number(
        kWindow, "Height", kMinWindowSize, kMaxWindowSize,
        [](const O& o) { return o.window_height; }, [](O& o, int v) { o.window_height = v; },
        "its height (none: the picture's size at first)"),
    Words(
        kWindow, "Display", {"original", "fit", "integer"},
        [](const O& o) { return static_cast<int>(o.display); },
        [](O& o, int v) { o.display = static_cast<DisplayMode>(v); },
        "the settings panel's scale (50-150 %), the largest 4:3\n"
        "size that fits, or the largest whole multiple that fits"),
    Words(
        kWindow, "Scaling", {"nearest", "smooth"}, [](const O& o) { return int{o.smooth}; },
        [](O& o, int v) { o.smooth = v != 0; }, "how the picture is stretched"),
    Number(
        kSound, "MusicVolume", kMinMusicVolume, kMaxMusicVolume,
        [](const O& o) { return o.music_volume; },
        [](O& o, int v) { o.music_volume = v; }, "music volume in percent (WAVE and MIDI)"),
    Words(
        kReading, "AutoAdvance", {"off", "on"}, [](const O& o) { return int{o.auto_advance}; },
        [](O& o, int v) { o.auto_advance = v != 0; },
        "message click waits end by themselves (key A)"),
    Number(
        kReading, "AutoBaseMs", kMinAutoMs, kMaxAutoMs, [](const O& o) { return o.auto_base_ms; },
        [](O& o, int v) { o.auto_base_ms = v; }, "... after this many milliseconds"),
    Number(
        kReading, "AutoCharMs", kMinAutoMs, kMaxAutoMs, [](const O& o) { return o.auto_char_ms; },
        [](O& o, int v) { o.auto_char_ms = v; }, "... plus this many for each character typed"),
};

// The Display row casts between mode and word index, so this stops the build if IntegerFit no
// longer matches the third word.
static_assert(static_cast<int>(DisplayMode::IntegerFit) == 2, "Display's words follow the modes");

}  // namespace

std::string OptionSpec::Text(int value) const {
  // The clamp keeps the index inside the row's words: 5 for a switch gives its last word. Numbers
  // are written as they are, without a range check.
  if (kind == OptionKind::Words) return std::string(words[std::clamp(value, min, max)]);
  return std::to_string(value);
}

std::optional<int> OptionSpec::Parse(std::string_view text) const {
  if (kind == OptionKind::Words) {
    for (int v = min; v <= max; ++v) {
      // The match is exact, including case: "fit" gives 1, "Fit" is refused.
      if (text == words[v]) return v;
    }
    return std::nullopt;
  }
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be a number within the limits. For MusicVolume "80" gives 80; "80%" stops
  // before its end, "101" is above the maximum and " 80" fails at the space, which from_chars does
  // not skip.
  if (ec != std::errc{} || end != text.data() + text.size() || n < min || n > max) {
    return std::nullopt;
  }
  return n;
}

// The table is static, so the span and references to its rows stay valid for the whole run.
std::span<const OptionSpec> OptionsTable() { return kTable; }

const OptionSpec& OptionSpecOf(std::string_view key) {
  // The key must be in the table, since the result is dereferenced without a test. The section is
  // not compared, so keys have to be unique across sections.
  return *std::find_if(kTable.begin(), kTable.end(),
                       [key](const OptionSpec& s) { return s.key == key; });
}

}  // namespace tamrik
