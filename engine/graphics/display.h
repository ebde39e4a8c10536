// The window canvas: the display rectangle and its scale, the wallpaper, the repaint and
// the per-tick presentation of the front surface.
#pragma once

#include <string_view>

#include "engine/graphics/display_layout.h"
#include "engine/platform/geometry.h"
#include "engine/shell/options.h"

namespace tamrik {

struct Engine;

// Sizes the window canvas to the screen (start-up, and whenever the window's size changes).
void InitScreen(Engine& e);
// The window's client area changed size (a desktop window is resized, or switches between
// full screen and a window): the canvas follows it, Disp stays centred at its scale, the
// panels are kept inside, and the window is repainted.
void ScreenResized(Engine& e);
// Disp := w x h, centred on the screen (division truncating toward zero).
void SetDisp(Engine& e, int w, int h);
// Tiles the wallpaper over the window canvas.
void PaintWall(Engine& e);
// Redraws the whole window: reloads the current picture, copies BMP into IMG, wallpaper,
// then IMG into Disp.
void FormPaint(Engine& e);
// Applies the scale of ResoSpin at once (in the fit modes the display keeps its size).
void ResoSpinChange(Engine& e);
// Disp := the display mode's size on the screen, centred; kept is the size the original
// mode gives it (display_layout.h).
void PlaceDisp(Engine& e, Size kept);
// PlaceDisp at the settings panel's scale.
void SetDispForMode(Engine& e);
// The display mode or the scaling changed: the window is laid out and repainted.
void LayOutDisplay(Engine& e);
// ResoSpin is enabled as the layout says (ScaleSpinEnabled).
void UpdateResoSpinEnabled(Engine& e);
// Stretches into Disp on the window canvas what of IMG changed since the frame last
// presented (smoothly or by nearest neighbour, as the options say), and invalidates just that part of the window; a frame with no change presents
// nothing. The pixels are those of a whole stretch of IMG.
void Present(Engine& e);
// Draws a line of text at the window's top-left corner (scenario fault messages).
void DrawScreenText(Engine& e, std::string_view utf8);

}  // namespace tamrik
