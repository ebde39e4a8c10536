// engine/graphics: the pictures on the core's surfaces: the window canvas and its
// presentation, transitions, animation strips, cursor sprites, the status column and the
// auto-advance mark.
//
// Surfaces, the display rectangle and the state of pictures, status column, animation
// and cursor sprites.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/graphics/presented_frame.h"
#include "engine/platform/surface.h"

namespace tamrik {

// The rectangle of the window into which IMG is stretched.
struct DispRect {
  int Top = 0;
  int Left = 0;
  int Width = 0;
  int Height = 0;
  Rect AsRect() const { return {Left, Top, Left + Width, Top + Height}; }
};

struct GraphicsState {
  Surface IMG;   // front surface: what the window shows
  Surface BMP;   // back surface: the composed frame
  Surface TMP;   // the current picture as loaded
  Surface CLS;   // scratch: mesh, frame pictures, region map, animation strip
  Surface SP0;   // cursor sprite image
  Surface MS0;   // cursor sprite mask
  Surface SP1;   // click-marker strip
  Surface WALL;  // the wallpaper, kept apart so that CLS survives a repaint
  Surface screen;  // the window canvas, of the screen's size
  // The fault text (UTF-8) that the window's corner shows as last drawn, while nothing else
  // has drawn over the corner since; drawing it again there would change no pixel. The
  // canvas is drawn on only in display.cpp: a new canvas, the wallpaper and a presentation
  // that reaches the corner forget it.
  std::string corner_text;
  bool wall_loaded = false;

  DispRect Disp;
  bool scale_locked = false;  // a scenario locked the settings panel's scale

  // What the window canvas shows inside Disp, and where Disp stood when it was presented.
  PresentedFrame presented;
  Rect presented_disp{};
  // Where the window canvas shows the auto-advance mark (empty: nowhere), and the canvas
  // pixels it covers, put back when it goes.
  Rect reading_mark{};
  Surface reading_mark_under;

  // Pictures and transitions.
  std::string cgname;
  Rect cgrect{0, 0, 640, 480};
  bool cgwhite = false;
  std::uint8_t cgstep = 0;
  std::uint8_t cgacc = 0;

  // Status column.
  std::array<std::uint16_t, 11> stsvar{};
  bool stsmode = false;

  // Frame animation.
  int anicnt = 0;
  Rect anirect{};

  // Cursor sprites.
  int CursorNumber = 0;
  int CursorNumber0 = 0;
};

}  // namespace tamrik
