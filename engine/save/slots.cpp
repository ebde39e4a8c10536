#include "engine/save/slots.h"

#include "engine/shell/engine.h"

namespace tamrik {

// Placeholders until the slot files land.
void SaveSlot(Engine&, std::uint8_t) {}
void LoadSlot(Engine&, std::uint8_t) {}

}  // namespace tamrik
