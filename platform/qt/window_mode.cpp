#include "platform/qt/window_mode.h"

#include <algorithm>
#include <cstdlib>

#include "engine/platform/files.h"
#include "engine/platform/profile.h"
#include "engine/shell/options.h"

namespace tamrik::qt {
namespace {

constexpr const char* kSection = "Window";

int ReadSize(const std::string& file, const char* key, int fallback) {
  const std::string v = ReadProfileString(file, kSection, key, "");
  const int n = std::atoi(v.c_str());
  return n >= 200 && n <= 16384 ? n : fallback;
}

}  // namespace

std::string WindowModeFile() { return OptionsFile(); }

WindowMode LoadWindowMode() {
  const std::string file = WindowModeFile();
  WindowMode m;
  m.windowed = ReadProfileString(file, kSection, "Mode", "fullscreen") == "window";
  m.width = ReadSize(file, "Width", m.width);
  m.height = ReadSize(file, "Height", m.height);
  return m;
}

void SaveWindowMode(const WindowMode& m) {
  const std::string file = WindowModeFile();
  WriteProfileString(file, kSection, "Mode", m.windowed ? "window" : "fullscreen");
  WriteProfileString(file, kSection, "Width", std::to_string(m.width));
  WriteProfileString(file, kSection, "Height", std::to_string(m.height));
}

}  // namespace tamrik::qt
