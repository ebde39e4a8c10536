#include "engine/graphics/status.h"

#include "engine/script/image.h"
#include "engine/shell/engine.h"

namespace tamrik {

void SetStatusVars(Engine& e) {
  for (auto& v : e.gfx.stsvar) v = FetchWord(e);
}

// Placeholder until the status column lands: draws nothing.
void DrawStatus(Engine&) {}

void DrawStatusScreen(Engine& e) {
  DrawStatus(e);
  e.gfx.IMG.Draw(0, 0, e.gfx.BMP);
}

}  // namespace tamrik
