// The save and load panel.
#pragma once

namespace tamrik {

struct Engine;

void CreateSavePanel(Engine& e);
void OpenSavePanel(Engine& e);
void CloseSavePanel(Engine& e);

}  // namespace tamrik
