#include "platform/headless/headless_engine.h"

#include "engine/shell/tick.h"

namespace tamrik::headless {
namespace {

Platform MakePlatform(HeadlessEngine& h) {
  Platform p;
  p.images = &h.images;
  p.text = &h.text;
  p.codec = &h.codec;
  p.dialogs = &h.dialogs;
  p.media = &h.media;
  p.cursor = &h.cursor;
  p.window = &h.window;
  p.clock = &h.clock;
  return p;
}

}  // namespace

HeadlessEngine::HeadlessEngine(int screen_width, int screen_height)
    : window(screen_width, screen_height), platform(MakePlatform(*this)), engine(platform) {
  dialogs.tick = &engine.shell.tick;
  window.tick = &engine.shell.tick;
  clock.tick = &engine.shell.tick;
  window.on_quit = [this] { final_frame = engine.gfx.IMG; };
}

bool HeadlessEngine::Start(const StartupOptions& options) { return FormCreate(engine, options); }

void HeadlessEngine::Tick() {
  media.AdvanceTick();
  TimerTimer(engine);
}

}  // namespace tamrik::headless
