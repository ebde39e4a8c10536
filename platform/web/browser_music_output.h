// The music output of the page: the object that the page puts at globalThis.tamrikMusic
// (a TamrikMusic from js/music.js). Builds with emscripten only.
#pragma once

#include "platform/web/music_output.h"

namespace tamrik::web {

// Without a music object on the page every piece is refused, so the engine turns its music
// sources off as it does on a machine without sound.
class BrowserMusicOutput final : public MusicOutput {
 public:
  bool Open(bool midi, const std::vector<std::uint8_t>& data) override;
  void Play() override;
  void Stop() override;
  void Close() override;
  void SetVolume(int percent) override;
  double ElapsedMs() const override;
};

}  // namespace tamrik::web
