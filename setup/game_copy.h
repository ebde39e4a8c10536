// Copying a medium's game folder to disk, so the game plays without its medium. The copy is
// made in a staging folder beside the destination and put in place by a rename once
// complete: a copy that is cancelled or fails leaves nothing behind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "setup/medium.h"

namespace tamrik::setup {

// The game's copy inside an install folder.
inline constexpr std::string_view kGameCopyFolder = "GAME/";

// Told the bytes copied so far and the bytes in all; false cancels the copy.
using CopyProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

enum class GameCopyResult { Copied, Cancelled, Failed };

// Copies every file and folder of the medium's game folder but the engines into destination
// (a folder path ending in '/'; a former copy there is replaced only once the new one is
// complete). error receives the reason of a failure.
GameCopyResult CopyGameToDisk(const Medium& medium, const std::string& destination,
                              const CopyProgress& progress, std::string* error);

}  // namespace tamrik::setup
