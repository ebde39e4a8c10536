/*
 * Forwards the music calls to a script object on the page. The methods pass plain numbers to small
 * JavaScript functions that look the object up anew at each call, so one installed later is found
 * by the next call. No state is kept on this side.
 */
#include "platform/web/browser_music_output.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdint>

// The calls into the page's music object; each does nothing (or refuses) without one.
EM_JS(int, tamrik_music_open, (int midi, const std::uint8_t* data, std::size_t size), {
  var music = globalThis.tamrikMusic;
  if (!music) return 0;
  var begin = data >>> 0;
  // slice() copies: the page keeps the piece after the engine's buffer is gone.
  return music.open(midi ? 'midi' : 'wave', HEAPU8.slice(begin, begin + (size >>> 0))) ? 1 : 0;
});
EM_JS(void, tamrik_music_play, (), {
  if (globalThis.tamrikMusic) globalThis.tamrikMusic.play();
});
EM_JS(void, tamrik_music_stop, (), {
  if (globalThis.tamrikMusic) globalThis.tamrikMusic.stop();
});
EM_JS(void, tamrik_music_close, (), {
  if (globalThis.tamrikMusic) globalThis.tamrikMusic.close();
});
EM_JS(void, tamrik_music_set_volume, (int percent), {
  if (globalThis.tamrikMusic) globalThis.tamrikMusic.setVolume(percent);
});
// Without a music object the time stays at 0, as for a piece that cannot sound yet.
EM_JS(double, tamrik_music_elapsed_ms, (), {
  return globalThis.tamrikMusic ? globalThis.tamrikMusic.elapsedMs() : 0;
});

namespace tamrik::web {

// In 32-bit WebAssembly the script sees addresses as signed numbers, so >>> 0 makes them unsigned:
// 0x80000000 arrives as -2147483648 and becomes 2147483648.
bool BrowserMusicOutput::Open(bool midi, const std::vector<std::uint8_t>& data) {
  return tamrik_music_open(midi ? 1 : 0, data.data(), data.size()) != 0;
}
void BrowserMusicOutput::Play() { tamrik_music_play(); }
void BrowserMusicOutput::Stop() { tamrik_music_stop(); }
void BrowserMusicOutput::Close() { tamrik_music_close(); }
void BrowserMusicOutput::SetVolume(int percent) { tamrik_music_set_volume(percent); }
double BrowserMusicOutput::ElapsedMs() const { return tamrik_music_elapsed_ms(); }

}  // namespace tamrik::web
