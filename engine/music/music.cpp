#include "engine/music/music.h"

#include "engine/shell/engine.h"

namespace tamrik {

// Placeholders until the music lands: the state is kept, nothing plays.
void PlayMusic(Engine& e, const std::string& name) {
  e.music.bgmloop = true;
  e.music.bgmname = name.substr(0, 16);
}

void StopMusic(Engine& e) {
  e.music.bgmname.clear();
  e.music.bgmloop = false;
}

void MusicEndOfTick(Engine&) {}
void ProbeSoundSources(Engine&) {}
void MidiBtnClick(Engine&) {}

}  // namespace tamrik
