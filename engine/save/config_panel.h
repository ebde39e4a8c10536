// The settings panel: scale, cursor sprite, text speed, sound source and the quit button.
#pragma once

namespace tamrik {

struct Engine;

// Adds the panel's controls and binds their handlers.
void CreateConfigPanel(Engine& e);
// The scale lock of the scenario: a locked scale cannot be changed from the panel.
void SetScaleLocked(Engine& e, bool locked);

// Text speed from the speed setting: v for v <= 0, else 128 - v.
int SpeedFromSetting(int v);

void SpeedSpinChange(Engine& e);
void ExitButtonClick(Engine& e);

}  // namespace tamrik
