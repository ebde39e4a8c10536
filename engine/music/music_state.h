// engine/music: background music: which piece plays from which sound source and its
// repeat, and the playing length of a WAVE or MIDI file.
//
// Background music: what the scenario wants playing.
#pragma once

#include <string>

namespace tamrik {

struct MusicState {
  std::string bgmname;      // current music, first 16 bytes of its name; empty for none
  bool bgmloop = false;     // the end-of-tick check restarts the music when it has ended
  bool media_open = false;  // the media player holds an open file (an open can fail)
};

}  // namespace tamrik
