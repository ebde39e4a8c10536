// Pad presses for a modal dialog. While a dialog runs its own event loop the window's timer
// stands still, so the dialog reads the pads itself.
#pragma once

#include <QTimer>
#include <functional>
#include <vector>

#include "engine/input/input_names.h"

namespace tamrik::qt {

// The buttons pressed since the last call.
using PadPressSource = std::function<std::vector<PadButton>()>;

// Every 20 ms, hands each button pressed since to answer (nothing when source is empty).
class PadPressTimer {
 public:
  PadPressTimer(PadPressSource source, std::function<void(PadButton)> answer);

 private:
  QTimer timer_;
};

}  // namespace tamrik::qt
