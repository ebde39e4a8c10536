// Which game a medium or an installation holds. A game is known by a fingerprint of its
// start-up slot DATA00 and of its scenario files' names and sizes, so that a launcher never
// plays one game's data on another game's slot files. The install folder records the
// fingerprint of the game it was installed for (GAMEID beside the slot files).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "setup/medium.h"

namespace tamrik::setup {

// The file in the bundled demo title's game folder that marks it as the demo.
inline constexpr std::string_view kDemoMarker = "DEMO.TXT";
// The record of the installed game, in the install folder.
inline constexpr std::string_view kGameIdFile = "GAMEID";

struct GameId {
  std::string fingerprint;  // 16 lower-case hexadecimal digits
  bool demo = false;        // the bundled demo title
  bool operator==(const GameId& other) const {
    return fingerprint == other.fingerprint && demo == other.demo;
  }
};

// The game on a medium; nullopt when its DATA00 or its scenario folder cannot be read.
std::optional<GameId> IdentifyGame(const Medium& medium);

// The game recorded in an install folder (ending in '/'); nullopt when none is recorded.
std::optional<GameId> RecordedGame(const std::string& instdir);
// Records game in instdir; false when the record cannot be written.
bool RecordGame(const std::string& instdir, const GameId& game);

// A short name for a game in folder names and messages: "demo" or the fingerprint's head.
std::string GameLabel(const GameId& game);

}  // namespace tamrik::setup
