// The frame the window shows: a copy of the front surface as it was last presented, cursor
// sprite included. Comparing the front surface with it where the front surface was written
// since then tells what a tick must present again; a tick that changed nothing presents
// nothing. The window canvas is a surface of the core, so every platform (the Qt window, a
// browser canvas) repaints only what this reports.
#pragma once

#include "engine/platform/region.h"
#include "engine/platform/surface.h"

namespace tamrik {

class PresentedFrame {
 public:
  // The window no longer shows the frame (it was drawn over, or the display rectangle
  // changed): the next TakeChanges reports the whole front surface.
  void Forget() { valid_ = false; }

  // The parts of front that differ from the presented frame, looked for only where front
  // was written since the last call (which takes front's changes); the presented frame
  // takes them over, as the caller presents them.
  Region TakeChanges(Surface& front);

 private:
  Surface shown_;
  bool valid_ = false;
};

}  // namespace tamrik
