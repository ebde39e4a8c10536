/*
 * Looks through a fixed list of paths for a soundfont and gives the first one found to SDL_mixer.
 */
#include "platform/sdl_mixer/soundfont.h"

#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>

namespace tamrik::sdl {

std::optional<std::string> SystemSoundFont() {
  // Debian's alternative for the best installed GM font comes first.
  static const char* const kCandidates[] = {
      "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/soundfonts/default.sf2",
      "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/FluidR3_GM.sf2",
      "/usr/share/sounds/sf2/TimGM6mb.sf2",
  };
  for (const char* path : kCandidates) {
    std::error_code ec;
    // With ec passed in, a path that cannot be examined counts as absent instead of throwing.
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return std::nullopt;
}

void ChooseSoundFont() {
  const char* chosen = std::getenv("SDL_SOUNDFONTS");
  // A variable that is set but empty counts as no choice.
  if (chosen && *chosen) return;
  if (const auto font = SystemSoundFont()) Mix_SetSoundFonts(font->c_str());
}

}  // namespace tamrik::sdl
