#include "engine/shell/options.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/graphics/display.h"
#include "engine/platform/files.h"
#include "engine/platform/profile.h"
#include "engine/shell/engine.h"

namespace tamrik {
namespace {

constexpr std::string_view kWindow = "Window";
constexpr std::string_view kSound = "Sound";
constexpr std::string_view kReading = "Reading";

// The options file's text, read once for every key.
class OptionsText {
 public:
  explicit OptionsText(const std::string& file) : text_(ReadProfileText(file)) {}

  std::string Value(std::string_view section, std::string_view key) const {
    return ReadProfileStringFromText(text_, section, key, "");
  }
  // A whole decimal number within lo-hi ("900px" is none); anything else gives the fallback.
  int Number(std::string_view section, std::string_view key, int lo, int hi, int fallback) const {
    const std::string v = Value(section, key);
    int n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    return ec == std::errc{} && end == v.data() + v.size() && n >= lo && n <= hi ? n : fallback;
  }
  // One of two allowed words; anything else gives the fallback.
  bool Switch(std::string_view section, std::string_view key, std::string_view on,
              std::string_view off, bool fallback) const {
    const std::string v = Value(section, key);
    if (v == on) return true;
    if (v == off) return false;
    return fallback;
  }

 private:
  std::string text_;
};

}  // namespace

std::string OptionsFile() {
  const std::string folder = SettingsFolder();
  const std::string file = folder + std::string(kOptionsFileName);
  const std::string former = folder + std::string(kFormerOptionsFileName);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec) && std::filesystem::is_regular_file(former, ec)) {
    // Its [Window] section keeps its meaning under the new name.
    std::filesystem::rename(former, file, ec);
  }
  return file;
}

std::string_view DisplayModeName(DisplayMode mode) {
  switch (mode) {
    case DisplayMode::Fit:
      return "fit";
    case DisplayMode::IntegerFit:
      return "integer";
    case DisplayMode::Original:
      break;
  }
  return "original";
}

EngineOptions LoadOptions(const std::string& file) {
  const OptionsText in(file);
  EngineOptions o;
  const std::string display = in.Value(kWindow, "Display");
  for (DisplayMode m : {DisplayMode::Original, DisplayMode::Fit, DisplayMode::IntegerFit}) {
    if (display == DisplayModeName(m)) o.display = m;
  }
  o.smooth = in.Switch(kWindow, "Scaling", "smooth", "nearest", o.smooth);
  o.windowed = in.Switch(kWindow, "Mode", "window", "fullscreen", o.windowed);
  o.window_width = in.Number(kWindow, "Width", kMinWindowSize, kMaxWindowSize, o.window_width);
  o.window_height = in.Number(kWindow, "Height", kMinWindowSize, kMaxWindowSize, o.window_height);
  o.music_volume = in.Number(kSound, "MusicVolume", 0, 100, o.music_volume);
  o.auto_advance = in.Switch(kReading, "AutoAdvance", "on", "off", o.auto_advance);
  o.auto_base_ms = in.Number(kReading, "AutoBaseMs", kMinAutoMs, kMaxAutoMs, o.auto_base_ms);
  o.auto_char_ms = in.Number(kReading, "AutoCharMs", kMinAutoMs, kMaxAutoMs, o.auto_char_ms);
  return o;
}

bool SaveOptions(const std::string& file, const EngineOptions& o) {
  const ProfileEntry keys[] = {
      {kWindow, "Mode", o.windowed ? "window" : "fullscreen"},
      {kWindow, "Width", std::to_string(o.window_width)},
      {kWindow, "Height", std::to_string(o.window_height)},
      {kWindow, "Display", std::string(DisplayModeName(o.display))},
      {kWindow, "Scaling", o.smooth ? "smooth" : "nearest"},
      {kSound, "MusicVolume", std::to_string(o.music_volume)},
      {kReading, "AutoAdvance", o.auto_advance ? "on" : "off"},
      {kReading, "AutoBaseMs", std::to_string(o.auto_base_ms)},
      {kReading, "AutoCharMs", std::to_string(o.auto_char_ms)},
  };
  return WriteProfileStrings(file, keys);
}

std::string_view OptionsFileHelp() {
  return "  [Window]  Mode=fullscreen|window     full screen, or a desktop window (Alt+Enter)\n"
         "            Width=200-16384, Height=200-16384   the desktop window's client area\n"
         "                                                (none: the picture's size at first)\n"
         "            Display=original|fit|integer   the settings panel's scale (50-150 %),\n"
         "                                           the largest 4:3 size that fits, or the\n"
         "                                           largest whole multiple that fits\n"
         "            Scaling=nearest|smooth     how the picture is stretched\n"
         "  [Sound]   MusicVolume=0-100          music volume in percent (WAVE and MIDI)\n"
         "  [Reading] AutoAdvance=off|on         message click waits end by themselves\n"
         "            AutoBaseMs=0-10000         ... after this many milliseconds\n"
         "            AutoCharMs=0-10000         ... plus this many per character typed\n";
}

void ApplyOptions(Engine& e, const EngineOptions& options) {
  const EngineOptions before = e.options;
  e.options = options;
  e.platform.media->SetVolume(options.music_volume);
  if (options.auto_advance != before.auto_advance) e.reading.paused = false;
  if (e.shell.started && !e.shell.ended &&
      (options.display != before.display || options.smooth != before.smooth)) {
    LayOutDisplay(e);
  }
}

bool TakeOptionsChanged(Engine& e) {
  return std::exchange(e.options_changed, false);
}

}  // namespace tamrik
