// The General MIDI soundfont that MIDI music is synthesised with.
#pragma once

#include <optional>
#include <string>

namespace tamrik::sdl {

// The system's default GM soundfont, when one of the usual files exists.
std::optional<std::string> SystemSoundFont();

// Points the synthesiser at the system's soundfont unless the player chose one with
// SDL_SOUNDFONTS. Call before music is loaded.
void ChooseSoundFont();

}  // namespace tamrik::sdl
