/*
 * Converts between the window's three fields and the whole engine options, and between Qt's and
 * the engine's size types.
 */
#include "platform/qt/window_mode.h"

#include "engine/graphics/display_layout.h"

namespace tamrik::qt {

WindowMode WindowModeOf(const EngineOptions& options) {
  return {options.windowed, options.window_width, options.window_height};
}

// The options come in by value, so the caller's copy stays as it was and the other fields pass
// through.
EngineOptions WithWindowMode(EngineOptions options, const WindowMode& mode) {
  options.windowed = mode.windowed;
  options.window_width = mode.width;
  options.window_height = mode.height;
  return options;
}

WindowMode LoadWindowMode() {
  return WindowModeOf(LoadOptions(OptionsFile()));
}

QSize SmallestClient(QSize picture, DisplayMode mode) {
  const Size size = tamrik::SmallestClient(mode, {picture.width(), picture.height()});
  return {size.width, size.height};
}

}  // namespace tamrik::qt
