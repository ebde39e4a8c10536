// engine/text: what the scenario says and asks: the message box and its typing, auto-advance,
// the backlog, the choice menu, the region pick, the name panel and the title's names.
//
// The message box, the typing, the choice menu, the region pick and the name panel.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/platform/geometry.h"
#include "engine/platform/surface.h"

namespace tamrik {

struct BoxRec {
  Surface box;  // the empty message box picture
  Rect BoxRect{};
  int bpx = 6, bpy = 374;
  int wpx = 40, wpy = 380;
  int wdx = 560, wdy = 93;
  int csx = 0, csy = 0;
  int fdx = 8, fdy = 19;
  std::uint16_t spd = 96;
  std::uint16_t pri = 0;
};

struct TextState {
  BoxRec msg;
  std::string txt;  // the message being typed (Shift-JIS, at most 255 bytes)
  int txp = 1;      // 1-based position of the next byte to type
  bool cwait = false;
  std::uint8_t blink = 0;

  // Choice menu.
  std::array<std::string, 8> sellin{};
  int selcnt = 0;
  int selrow = -1;
  int selold = -1;
  int selvar = 0;  // shared with the region pick

  // Region pick.
  int pickcsr = 0;
  int presscsr = 0;

  // Name panel.
  int firstmcr = 0;
  int secondmcr = 2;
};

}  // namespace tamrik
