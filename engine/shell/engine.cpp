/*
 * Binds an engine to its platform and creates its panels once all its members exist.
 */
#include "engine/shell/engine.h"

#include "engine/save/config_panel.h"
#include "engine/save/save_panel.h"
#include "engine/text/name_panel.h"

namespace tamrik {

Engine::Engine(Platform& p) : platform(p) {
  CreateConfigPanel(*this);
  CreateNamePanel(*this);
  CreateSavePanel(*this);
}

}  // namespace tamrik
