#include "engine/text/names.h"

#include "engine/shell/engine.h"

namespace tamrik {

// Placeholder until the names file lands: every name is empty.
void LoadTitleNames(Engine& e) {
  for (auto& m : e.script.mcr) m.clear();
  for (auto& d : e.script.defmcr) d.clear();
}

}  // namespace tamrik
