// The window canvas: the display rectangle and its scale, the wallpaper, the repaint and
// the per-tick presentation of the front surface.
#pragma once

#include <string_view>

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
// Applies the scale of ResoSpin at once.
void ResoSpinChange(Engine& e);
// Stretches into Disp on the window canvas what of IMG changed since the frame last
// presented, and invalidates just that part of the window; a frame with no change presents
// nothing. The pixels are those of a whole stretch of IMG.
void Present(Engine& e);
// Draws a line of text at the window's top-left corner (scenario fault messages).
void DrawScreenText(Engine& e, std::string_view utf8);

}  // namespace tamrik
