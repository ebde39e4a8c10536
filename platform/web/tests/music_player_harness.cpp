// The browser build's media player on its own, for the page test of music: the engine's
// calls, exported to JavaScript, over the page's music object.
#include <emscripten.h>

#include "platform/web/browser_music_output.h"
#include "platform/web/web_media_player.h"

namespace {

tamrik::web::BrowserMusicOutput output;
tamrik::web::WebMediaPlayer player(output);

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int player_open(const char* path) {
  player.SetFileName(path);
  return player.Open() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void player_play() { player.Play(); }
EMSCRIPTEN_KEEPALIVE void player_stop() { player.Stop(); }
EMSCRIPTEN_KEEPALIVE int player_stopped() { return player.Stopped() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int player_error() { return player.Error(); }
EMSCRIPTEN_KEEPALIVE void player_set_volume(int percent) { player.SetVolume(percent); }

}
