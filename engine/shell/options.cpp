/*
 * Moves the engine's options between the settings file, the running engine and the help text.
 * Loading, saving and the help all walk OptionsTable, so a row added there reaches all three
 * without a change here. ApplyOptions is the step that makes a set of options take effect.
 */
#include "engine/shell/options.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/graphics/display.h"
#include "engine/platform/files.h"
#include "engine/platform/profile.h"
#include "engine/shell/engine.h"
#include "engine/shell/options_table.h"

namespace tamrik {
namespace {

// The help's columns: the section, then the key with its values, then what it does.
constexpr std::size_t kKeyColumn = 12, kHelpColumn = 43;

// The values a key takes, as the help shows them: its words, or its range.
std::string Values(const OptionSpec& s) {
  if (s.kind == OptionKind::Number) return std::to_string(s.min) + "-" + std::to_string(s.max);
  std::string out;
  // The bar goes before every word but the first, as in "original|fit|integer"; a number shows as
  // "0-100".
  for (int v = s.min; v <= s.max; ++v) out += (v > s.min ? "|" : "") + std::string(s.words[v]);
  return out;
}

}  // namespace

std::string OptionsFile() {
  const std::string folder = SettingsFolder();
  const std::string file = folder + std::string(kOptionsFileName);
  const std::string former = folder + std::string(kFormerOptionsFileName);
  std::error_code ec;
  // Renames only while the new file is absent, so it is never overwritten. Errors land in ec
  // instead of throwing, and the new path is returned either way.
  if (!std::filesystem::exists(file, ec) && std::filesystem::is_regular_file(former, ec)) {
    // Its [Window] section keeps its meaning under the new name.
    std::filesystem::rename(former, file, ec);
  }
  return file;
}

std::string_view DisplayModeName(DisplayMode mode) {
  // The mode's number is the index of its word, so the enum and the table must keep the same
  // order.
  return OptionSpecOf("Display").words[static_cast<int>(mode)];
}

EngineOptions LoadOptions(const std::string& file) {
  const std::string text = ReadProfileText(file);
  EngineOptions o;
  for (const OptionSpec& s : OptionsTable()) {
    // A value that Parse refuses leaves the default from EngineOptions in place.
    if (const auto v = s.Parse(ReadProfileStringFromText(text, s.section, s.key, ""))) {
      s.set(o, *v);
    }
  }
  return o;
}

bool SaveOptions(const std::string& file, const EngineOptions& o) {
  std::vector<ProfileEntry> keys;
  // A window size still at 0 is written as "0"; on loading it lies below the minimum of 200, is
  // refused and so stays 0.
  for (const OptionSpec& s : OptionsTable()) keys.push_back({s.section, s.key, s.Text(s.get(o))});
  return WriteProfileStrings(file, keys);
}

std::string_view OptionsFileHelp() {
  // Built on the first call and kept, so the returned view stays valid.
  static const std::string help = [] {
    std::string out;
    std::string_view section;
    for (const OptionSpec& s : OptionsTable()) {
      std::string line = "  ";
      // The section is printed only where it changes, so rows of one section must stand together
      // in the table.
      if (s.section != section) line += "[" + std::string(s.section) + "]";
      section = s.section;
      // Pads to the column but adds at least one space: "  [Window]" grows from 10 to 12
      // characters, while a line of 12 would grow to 13.
      line.resize(std::max(line.size() + 1, kKeyColumn), ' ');
      line += std::string(s.key) + "=" + Values(s);
      line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
      // The help's further lines stand in its column.
      for (const char c : s.help) {
        line += c;
        if (c == '\n') line += std::string(kHelpColumn, ' ');
      }
      out += line + "\n";
    }
    return out;
  }();
  return help;
}

void ApplyOptions(Engine& e, const EngineOptions& options) {
  // Copied before the assignment, as the comparisons below need the old choices.
  const EngineOptions before = e.options;
  // Must come before LayOutDisplay, which is handed only the engine and not the new options.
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
