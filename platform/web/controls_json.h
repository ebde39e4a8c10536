// The panel controls as JSON for the page, which builds and updates its HTML elements from it.
#pragma once

#include <string>
#include <vector>

#include "engine/shell/controls.h"

namespace tamrik::web {

// {"focus": NAME, "controls": [...]}, with every property of each control given.
std::string ControlsJson(const Controls& controls, const std::vector<const Control*>& changed);

}  // namespace tamrik::web
