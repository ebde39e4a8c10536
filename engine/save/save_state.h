// engine/save: the 1088-byte slot files, the save and load panel and the settings panel.
//
// The save and load panel's state.
#pragma once

#include <array>

namespace tamrik {

struct SaveState {
  bool savemode = false;
  int monthvar = 0;
  int dayvar = 0;
  std::array<bool, 6> slotused{};
};

}  // namespace tamrik
