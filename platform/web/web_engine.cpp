#include "platform/web/web_engine.h"

#include "engine/platform/platform_of.h"
#include "engine/shell/tick.h"

namespace tamrik::web {

WebEngine::WebEngine(bool repeating) : platform(PlatformOf(*this)), engine(platform) {
  dialogs.tick = &engine.shell.tick;
  window.tick = &engine.shell.tick;
  if (repeating) clock.tick = &engine.shell.tick;
}

bool WebEngine::Start(const StartupOptions& options) {
  try {
    return FormCreate(engine, options);
  } catch (const ShutdownSignal&) {
    return false;
  }
}

void WebEngine::Tick() {
  if (engine.shell.ended) return;
  try {
    media.AdvanceTick();
    TimerTimer(engine);
  } catch (const ShutdownSignal&) {
  }
}

}  // namespace tamrik::web
