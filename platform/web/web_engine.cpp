/*
 * Joins the page's services to the engine and advances both tick by tick.
 */
#include "platform/web/web_engine.h"

#include "engine/platform/platform_of.h"
#include "engine/shell/front_end.h"

namespace tamrik::web {

WebEngine::WebEngine(bool repeating) : platform(PlatformOf(*this)), engine(platform) {
  // These pointers lead into this same object, so it must stay at one address while they are in
  // use.
  dialogs.tick = &engine.shell.tick;
  window.tick = &engine.shell.tick;
  if (repeating) clock.tick = &engine.shell.tick;
}

bool WebEngine::Start(const StartupOptions& options) { return FormCreate(engine, options); }

TickOutcome WebEngine::Tick() {
  if (!engine.shell.ended) media.AdvanceTick();
  return RunTick(engine);
}

}  // namespace tamrik::web
