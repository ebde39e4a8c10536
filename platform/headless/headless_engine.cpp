/*
 * Ties the headless services to one engine: dialogs, window and clock read the engine's own tick
 * counter through pointers, so they stay valid only while this object stays in place.
 */
#include "platform/headless/headless_engine.h"

#include "engine/platform/platform_of.h"
#include "engine/shell/tick.h"

namespace tamrik::headless {

HeadlessEngine::HeadlessEngine(int screen_width, int screen_height)
    : window(screen_width, screen_height), platform(PlatformOf(*this)), engine(platform) {
  dialogs.tick = &engine.shell.tick;
  window.tick = &engine.shell.tick;
  clock.tick = &engine.shell.tick;
  window.on_quit = [this] { final_frame = engine.gfx.IMG; };
}

bool HeadlessEngine::Start(const StartupOptions& options) { return FormCreate(engine, options); }

void HeadlessEngine::Tick() {
  // Advancing the media first means a piece started during this tick loses none of its length to
  // it.
  media.AdvanceTick();
  TimerTimer(engine);
}

}  // namespace tamrik::headless
