// Background music: what the scenario wants playing.
#pragma once

#include <string>

namespace tamrik {

struct MusicState {
  std::string bgmname;
  bool bgmloop = false;
};

}  // namespace tamrik
