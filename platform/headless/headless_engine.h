// platform/headless: the engine without a window or a sound card, for the runner, the tests,
// the fuzzers and the benchmarks: scripted dialogs, a silent media player, the run's own
// clock and the runner's input script.
//
// The engine core on headless platform services: what the runner, the tests, the fuzzers
// and the benchmarks drive. Needs a QGuiApplication (the offscreen platform will do) for
// picture decoding and text.
#pragma once

#include <cstdint>

#include "engine/shell/engine.h"
#include "engine/shell/startup.h"
#include "platform/headless/headless_platform.h"
#include "platform/portable/bmp_image_loader.h"
#include "platform/qt/qt_text.h"

namespace tamrik::headless {

class HeadlessEngine {
 public:
  HeadlessEngine(int screen_width = 1024, int screen_height = 768);

  // Runs the start-up sequence; false when the program ended during it.
  bool Start(const StartupOptions& options);
  // One tick of the frame timer (the media player's clock advances with it).
  void Tick();

  portable::BmpImageLoader images;
  qt::QtTextRenderer text;
  qt::QtTextCodec codec;
  ScriptedDialogs dialogs;
  SilentMediaPlayer media;
  ScriptedCursor cursor;
  record::RecordingWindow window;
  TickClock clock;
  Platform platform;
  Engine engine;
  // The front surface as it was when the program ended by itself.
  Surface final_frame;
};

}  // namespace tamrik::headless
