#include "engine/text/pick.h"

#include <cstdint>

#include "engine/graphics/cursor.h"
#include "engine/script/image.h"
#include "engine/script/stores.h"
#include "engine/shell/engine.h"
#include "engine/shell/paths.h"
#include "engine/shell/tick.h"
#include "engine/text/message.h"

namespace tamrik {
namespace {

constexpr std::int16_t kNoRegion = 16;

// The region under the pointer: the index of the map colour in col16, 16 for a colour
// that is none of them or a point off the map, 0 for a mouse outside the map.
std::int16_t RegionAt(Engine& e) {
  const Surface& map = e.gfx.CLS;
  const int msx = e.shell.msx;
  const int msy = e.shell.msy;
  if (msx < 0 || msy < 0 || msx >= map.Width() || msy >= map.Height()) return 0;
  const Point hot = PickHotSpot(e.gfx.CursorNumber);
  const std::int64_t colour = map.Pixel(msx + hot.x, msy + hot.y);
  if (colour < 0) return kNoRegion;
  for (std::size_t i = 0; i < col16.size(); ++i) {
    if (colour == (col16[i] & 0xFFFFFFu)) return static_cast<std::int16_t>(i);
  }
  return kNoRegion;
}

void SetMouseSpinEnabled(Engine& e, bool enabled) {
  if (Control* spin = e.controls.Find("MouseSpin")) spin->enabled = enabled;
}

void PickPress(Engine& e) {
  if (HeldButton(e) != 1) return;
  e.shell.MainProc = &PickReleaseProc;
  LoadCursorSprite(e, e.text.presscsr);
}

void PickRelease(Engine& e) {
  if (HeldButton(e) == 1) return;
  LoadCursorSprite(e, e.text.pickcsr);
  Work(e, static_cast<std::uint16_t>(e.text.selvar)) = RegionAt(e);
  e.shell.MainProc = nullptr;
  SetMouseSpinEnabled(e, true);
}

}  // namespace

Point PickHotSpot(int cursor_number) {
  if (cursor_number >= 6 && cursor_number <= 9) return {16, 16};
  if (cursor_number == 10) return {16, 24};
  return {0, 0};
}

void StartPick(Engine& e) {
  GraphicsState& g = e.gfx;
  e.text.selvar = FetchWord(e);
  g.CursorNumber0 = g.CursorNumber;
  const std::string map = DataFile(e, BMPDIR, FetchText(e) + ".BMP");
  const std::uint8_t wait_cursor = FetchByte(e);
  const std::uint8_t press_cursor = FetchByte(e);
  // A map that cannot be loaded is reported; the pick counts as missing every region and
  // the scenario goes on at once.
  if (!LoadPictureOrReport(e, g.CLS, map)) {
    Work(e, static_cast<std::uint16_t>(e.text.selvar)) = kNoRegion;
    return;
  }
  e.text.pickcsr = wait_cursor != 0 ? wait_cursor : g.CursorNumber;
  e.text.presscsr = press_cursor != 0 ? press_cursor : g.CursorNumber;
  LoadCursorSprite(e, e.text.pickcsr);
  // The player cannot change the cursor while a pick is under way.
  SetMouseSpinEnabled(e, false);
  e.shell.MainProc = &PickPressProc;
}

void RestoreCursor(Engine& e) {
  e.gfx.CursorNumber = e.gfx.CursorNumber0;
  LoadCursorSprite(e, e.gfx.CursorNumber);
}

const WaitState PickPressProc{"PickPressProc", PickPress};
const WaitState PickReleaseProc{"PickReleaseProc", PickRelease};

}  // namespace tamrik
