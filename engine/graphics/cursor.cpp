#include "engine/graphics/cursor.h"

#include <utility>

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
  // Image and mask are taken together or not at all, so a failed load never pairs the new
  // image with the old mask.
  Surface image;
  Surface mask;
  if (!LoadPictureOrReport(e, image, DataFile(e, CSRDIR, CursorFileName(n, false)))) return;
  if (!LoadPictureOrReport(e, mask, DataFile(e, CSRDIR, CursorFileName(n, true)))) return;
  e.gfx.SP0 = std::move(image);
  e.gfx.MS0 = std::move(mask);
}

}  // namespace tamrik
