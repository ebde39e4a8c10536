// Background music from the sound source the player chose in the settings panel.
#pragma once

#include <string>

namespace tamrik {

struct Engine;

// Plays the music of this name (Shift-JIS, no folder or extension) from the selected sound
// source and has it repeat. The same file as the one the player holds is not restarted.
void PlayMusic(Engine& e, const std::string& name);
// The stop instruction: stops the music and forgets it.
void StopMusic(Engine& e);
// End of every tick: restarts music that has ended while it should repeat.
void MusicEndOfTick(Engine& e);
// Start-up: disables the sound sources whose probe file cannot be played.
void ProbeSoundSources(Engine& e);
// Click of a sound-source button or of their group box: the current music again, from the
// source now selected.
void MidiBtnClick(Engine& e);

}  // namespace tamrik
