#include "engine/graphics/cursor.h"

#include "engine/shell/engine.h"
#include "engine/shell/paths.h"

namespace tamrik {

std::string CursorFileName(int n, bool mask) {
  std::string digits = std::to_string(n);
  if (digits.size() == 1) digits = "0" + digits;
  return "CSR" + digits + (mask ? "M.BMP" : ".BMP");
}

void LoadCursorSprite(Engine& e, int n) {
  e.gfx.CursorNumber = n;
  if (!LoadPictureOrReport(e, e.gfx.SP0, DataFile(e, CSRDIR, CursorFileName(n, false)))) return;
  LoadPictureOrReport(e, e.gfx.MS0, DataFile(e, CSRDIR, CursorFileName(n, true)));
}

}  // namespace tamrik
