// Save-slot files: the live game data, names and settings in 1088 bytes.
#pragma once

#include <cstdint>

namespace tamrik {

struct Engine;

void SaveSlot(Engine& e, std::uint8_t n);
void LoadSlot(Engine& e, std::uint8_t n);

}  // namespace tamrik
