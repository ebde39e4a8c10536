// The status column beside a framed picture: names, gauges, date and money.
#pragma once

namespace tamrik {

struct Engine;

// Reads the 11 variable indexes of the status column.
void SetStatusVars(Engine& e);
// Draws the column into BMP.
void DrawStatus(Engine& e);
// The status instructions: DrawStatus, then all of BMP onto IMG.
void DrawStatusScreen(Engine& e);

}  // namespace tamrik
