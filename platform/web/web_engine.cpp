#include "platform/web/web_engine.h"

#include "engine/shell/tick.h"

namespace tamrik::web {
namespace {

Platform MakePlatform(WebEngine& w) {
  Platform p;
  p.images = &w.images;
  p.text = &w.text;
  p.codec = &w.codec;
  p.dialogs = &w.dialogs;
  p.media = &w.media;
  p.cursor = &w.cursor;
  p.window = &w.window;
  p.clock = &w.clock;
  return p;
}

}  // namespace

WebEngine::WebEngine(bool repeating) : platform(MakePlatform(*this)), engine(platform) {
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
