// The settings panel: scale, cursor sprite, text speed, sound source and the quit button.
#pragma once

#include "engine/platform/surface.h"

namespace tamrik {

struct Engine;

// The notice in the corner of the settings and the save panels.
inline constexpr const char* kRightsNotice = "tamrik — a free engine for this title";
inline constexpr Color kSilver = Rgb(192, 192, 192);

// Adds the panel's controls and binds their handlers.
void CreateConfigPanel(Engine& e);
// The scale lock of the scenario: a locked scale cannot be changed from the panel.
void SetScaleLocked(Engine& e, bool locked);

// Text speed from the speed setting: v for v <= 0, else 128 - v.
int SpeedFromSetting(int v);

void SpeedSpinChange(Engine& e);
void ExitButtonClick(Engine& e);

}  // namespace tamrik
