// The engine's own options: how the picture fills the window, the music volume, the
// reading aids and the window mode. They belong to the engine, not to the game: the slot
// files and MORVANE.INI never carry them, and with the defaults the game runs exactly as
// it always has. They are kept in a settings file of their own in the settings folder.
#pragma once

#include <string>
#include <string_view>

namespace tamrik {

struct Engine;

enum class DisplayMode {
  Original,    // the settings panel's scale, 50-150 %
  Fit,         // the largest 4:3 size that fits the window
  IntegerFit,  // the largest whole multiple of 640 x 480 that fits (at least 1)
};

struct EngineOptions {
  DisplayMode display = DisplayMode::Original;
  bool smooth = false;     // smooth scaling instead of nearest neighbour
  int music_volume = 100;  // percent, 0-100
  bool auto_advance = false;  // message click waits end by themselves from the start
  int auto_base_ms = 1500;    // delay of an auto-advanced wait: this ...
  int auto_char_ms = 60;      // ... plus this for every character typed before it
  bool windowed = false;      // a desktop window instead of full screen
  int window_width = 0;       // size of the desktop window's client area; 0 x 0 until the
  int window_height = 0;      // player has had one: the first one holds the picture

  bool operator==(const EngineOptions&) const = default;
};

inline constexpr int kMinMusicVolume = 0;  // percent
inline constexpr int kMaxMusicVolume = 100;
inline constexpr int kMinAutoMs = 0;
inline constexpr int kMaxAutoMs = 10000;
inline constexpr int kMinWindowSize = 200;  // Width and Height of the desktop window
inline constexpr int kMaxWindowSize = 16384;

// The options file in the settings folder. A file of the engine's former name
// ("tamrik-window.ini", which held only the window mode) is renamed to it the first time.
std::string OptionsFile();
inline constexpr std::string_view kOptionsFileName = "tamrik.ini";
inline constexpr std::string_view kFormerOptionsFileName = "tamrik-window.ini";

// Reads the options, the file once; a missing file or key, or a value that is not one of
// the key's values (a number with anything after it, one out of range), gives the default.
// The one reader of the file: every platform takes its options from here.
EngineOptions LoadOptions(const std::string& file);
// Writes every key, keeping the file's other lines, in one write of the file. False when it
// cannot be written. The one writer of the file.
bool SaveOptions(const std::string& file, const EngineOptions& options);

std::string_view DisplayModeName(DisplayMode mode);  // "original", "fit", "integer"

// Every key of the options file with its values, for --help and the README.
std::string_view OptionsFileHelp();

// Makes the options the engine's and applies them at once: the music volume reaches the
// media player, the display is laid out again, auto-advance turns on or off as set (a
// changed choice ends a pause).
void ApplyOptions(Engine& e, const EngineOptions& options);

// True once after the engine changed its options by itself (the auto-advance key): the
// platform keeps them in its options file.
bool TakeOptionsChanged(Engine& e);

}  // namespace tamrik
