// The status column beside a framed picture: names, gauges, date and money.
#pragma once

#include "engine/platform/geometry.h"

namespace tamrik {

struct Engine;

// Reads the 11 variable indexes of the status column.
void SetStatusVars(Engine& e);
// Draws the column into BMP.
void DrawStatus(Engine& e);
// One gauge at row y of the column: the trough, then a bar of v out of full (a negative v
// as a red bar of its size), with the percentage above its right end when asked.
void DrawGauge(Engine& e, int y, int v, int full, Color colour, bool percent);
// The status instructions: DrawStatus, then all of BMP onto IMG.
void DrawStatusScreen(Engine& e);

}  // namespace tamrik
