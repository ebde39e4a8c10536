// Which controls of the panel model changed since a view last showed them, so that a view
// of the panels (the Qt widgets, a browser page) touches only those on a tick.
#pragma once

#include <vector>

#include "engine/shell/controls.h"

namespace tamrik {

class ControlChanges {
 public:
  // The controls whose properties differ from what the last call saw: all of them on the
  // first call, and after Forget.
  std::vector<const Control*> Take(const Controls& controls);
  // The view no longer matches what it was last given (the player acted on a widget).
  void Forget() { seen_.clear(); }

 private:
  std::vector<Control> seen_;
};

}  // namespace tamrik
