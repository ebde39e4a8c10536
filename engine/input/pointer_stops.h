// The places the pointer jumps to when it is moved by keys or a gamepad: the lines of a
// choice menu, the regions of a picture pick, the controls of an open panel.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/geometry.h"
#include "engine/platform/surface.h"

namespace tamrik {

struct Engine;
class Controls;
struct TextState;

struct PointerStop {
  Point at;             // canvas point the pointer (the sprite's top-left corner) goes to
  std::string control;  // a panel's control, or "" for a place on the canvas
  int item = -1;        // the line of a list box, or -1
  int region = -1;      // the region (index in the colour table) of a pick's stop, or -1
};

// The lines of the choice menu on show, top to bottom, each at a point inside its row.
std::vector<PointerStop> ChoiceStops(const TextState& text);

// One stop per region colour present in the map, at the point of the region farthest from
// its border (the first in reading order among equals), ordered by that point from the
// top left to the bottom right. The stop is that point less the sprite's hot spot, so that
// the hot spot lands on it.
std::vector<PointerStop> RegionStops(const Surface& map, Point hot_spot);

// The usable controls of a panel that the player can act on, in their tab order (a group's
// controls at the group's place); a list box gives one stop a line.
std::vector<PointerStop> PanelStops(const Controls& controls, const std::string& panel);

// The panel the player acts on: the visible panel of the main form that holds the focus,
// else the first visible one; none when no panel is shown.
std::optional<std::string> ActivePanel(const Engine& e);

// The stops of what the game waits for now: an open panel's, the choice menu's, the
// pick's; none in the picture view, the backlog or any other wait.
std::vector<PointerStop> PointerStops(const Engine& e);

}  // namespace tamrik
