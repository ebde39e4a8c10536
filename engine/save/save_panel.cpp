#include "engine/save/save_panel.h"

#include "engine/shell/engine.h"

namespace tamrik {

// Placeholder until the save panel lands: an empty panel of the right size.
void CreateSavePanel(Engine& e) {
  Control panel;
  panel.name = "SavePanel";
  panel.kind = ControlKind::Panel;
  panel.bounds = {0, 0, 593, 121};
  panel.visible = false;
  e.controls.Add(panel);
}

void OpenSavePanel(Engine&) {}
void CloseSavePanel(Engine&) {}

}  // namespace tamrik
