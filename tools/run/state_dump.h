// The runner's state file: the engine's state as one JSON object. The browser page writes
// the same object from its own engine, so both are compared member by member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace tamrik {
struct Engine;
class TextCodec;
}  // namespace tamrik

namespace tamrik::run {

// The engine and what its platform recorded about the run.
struct StateView {
  Engine& engine;
  TextCodec& codec;
  std::string media_file;
  bool media_playing = false;
  int media_volume = 100;
  bool system_cursor_visible = true;
  const std::vector<headless::ShownDialog>& dialogs;
  std::size_t dialogs_unrecorded = 0;
  const std::vector<std::pair<std::uint32_t, std::string>>& screen_text;
  std::size_t screen_text_unrecorded = 0;
};

std::string StateJson(const StateView& view);

}  // namespace tamrik::run
