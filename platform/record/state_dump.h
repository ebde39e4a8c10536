// The state file of a run: the engine's state as one JSON object. The headless runner and the
// browser page's test mode write it from their own engines, so both are compared member by
// member.
#pragma once

#include <string>

#include "platform/record/records.h"

namespace tamrik {
struct Engine;
class TextCodec;
}  // namespace tamrik

namespace tamrik::record {

// The engine and what its platform recorded about the run.
struct StateView {
  Engine& engine;
  TextCodec& codec;
  std::string media_file;
  bool media_playing = false;
  int media_volume = 100;
  bool system_cursor_visible = true;
  const DialogRecord& dialogs;
  const RecordingWindow& window;  // the screen texts
};

std::string StateJson(const StateView& view);

}  // namespace tamrik::record
