// The runner's input script: one timed event a line, "T VERB ARGS".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamrik::headless {

class HeadlessEngine;

struct InputEvent {
  std::uint32_t tick = 0;  // applied just before this tick
  std::string verb;
  std::vector<std::string> args;  // for "widget NAME text ...", args[2] is the rest of the line
  int line = 0;
};

// Parses a script; on a malformed line returns nullopt and sets error to "line N: ...".
std::optional<std::vector<InputEvent>> ParseInputScript(const std::string& text,
                                                        std::string& error);

// Applies one event to the engine as the platform would deliver it.
void ApplyInput(HeadlessEngine& h, const InputEvent& event);

}  // namespace tamrik::headless
