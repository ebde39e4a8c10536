// The mark that shows auto-advance running: a small white triangle on a dark square in the
// window canvas's top-right corner. It is drawn on the window canvas only, never on the
// game's surfaces, so the game's picture and its screenshots stay as they were; where the
// picture leaves no room in that corner it lies over the picture while auto-advance runs.
#pragma once

#include "engine/platform/geometry.h"

namespace tamrik {

class Surface;

// Where the mark stands on a window canvas of this size with the picture in disp: its size
// follows the picture's height (12 to 48 pixels), half of it away from the corner's edges.
Rect ReadingMarkRect(int screen_width, int screen_height, const Rect& disp);
// Draws the mark filling r.
void DrawReadingMark(Surface& screen, const Rect& r);

}  // namespace tamrik
