#include "engine/text/name_panel.h"

#include "engine/shell/engine.h"

namespace tamrik {
namespace {
void Idle(Engine&) {}
}  // namespace

const WaitState IdleProc{"IdleProc", Idle};

// Placeholder until the name panel lands: an empty panel of the right size.
void CreateNamePanel(Engine& e) {
  Control panel;
  panel.name = "NamePanel";
  panel.kind = ControlKind::Panel;
  panel.bounds = {0, 0, 401, 112};
  panel.visible = false;
  e.controls.Add(panel);
}

void OpenNamePanel(Engine&, std::string_view, int, int) {}

}  // namespace tamrik
