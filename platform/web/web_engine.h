// platform/web: the browser build: the engine's platform in WebAssembly, one file for each
// service (text, codec, dialogs, pointer, clock, music), the panels' controls as JSON and the
// entry points the page calls (web_exports.cpp); the page in page/, its music in js/.
//
// The engine core on the browser page's platform services: what the page's exported entry
// points (web_exports.cpp) drive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/shell/control_changes.h"
#include "engine/shell/engine.h"
#include "engine/shell/front_end.h"
#include "engine/shell/startup.h"
#include "platform/portable/bmp_image_loader.h"
#include "platform/record/records.h"
#include "platform/web/browser_music_output.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_cursor.h"
#include "platform/web/web_dialogs.h"
#include "platform/web/web_media_player.h"
#include "platform/web/web_text.h"
#include "platform/web/web_text_codec.h"

namespace tamrik::web {

// The page's screen: the game's canvas at its own size, which the page scales to fit.
inline constexpr int kScreenWidth = 640, kScreenHeight = 480;

class WebEngine {
 public:
  // repeating: the clock is the run's own, as the headless runner's, so that the page and
  // the runner draw the same random numbers (the page's test mode).
  explicit WebEngine(bool repeating);

  bool Start(const StartupOptions& options);
  TickOutcome Tick();

  portable::BmpImageLoader images;
  WebTextCodec codec;
  WebTextRenderer text{codec};
  WebDialogs dialogs;
  BrowserMusicOutput music;
  WebMediaPlayer media{music};
  WebCursor cursor;
  // The page copies what was invalidated onto its canvas.
  record::RecordingWindow window{kScreenWidth, kScreenHeight};
  WebClock clock;
  Platform platform;
  Engine engine;
  ControlChanges control_changes;
};

}  // namespace tamrik::web
