#include "engine/graphics/anime.h"

#include <string>

#include "engine/script/image.h"
#include "engine/shell/engine.h"
#include "engine/shell/paths.h"

namespace tamrik {
namespace {

constexpr int anispd = 3;   // ticks per frame at normal speed
constexpr int anilen = 72;  // length of an animation in count units
constexpr int kFrames = 6;
constexpr int kFrameWidth = 256;
constexpr int kFrameHeight = 192;
constexpr Rect kAnimeRect{120, 92, 120 + kFrameWidth, 92 + kFrameHeight};

// "BA" + n with at least two digits + ".BMP".
std::string StripFileName(int n) {
  std::string digits = std::to_string(n);
  if (digits.size() == 1) digits = "0" + digits;
  return "BA" + digits + ".BMP";
}

// Shows one frame of the strip in CLS; Ctrl alone shows a new frame every tick, and
// Shift+Alt+Ctrl also runs the count three times as fast.
void Anime(Engine& e) {
  GraphicsState& g = e.gfx;
  const int sft = e.shell.sft;
  const int f = sft == 2 ? g.anicnt % kFrames : g.anicnt / anispd % kFrames;
  g.IMG.CopyRect(g.anirect, g.CLS, {0, kFrameHeight * f, kFrameWidth, kFrameHeight * (f + 1)});
  g.anicnt += sft == 7 ? 3 : 1;
  if (g.anicnt >= anilen) {
    e.shell.MainProc = nullptr;
    e.shell.CGHoldEnable = true;
    g.IMG.CopyRect(g.anirect, g.BMP, g.anirect);
  }
}

}  // namespace

void StartAnime(Engine& e) {
  GraphicsState& g = e.gfx;
  const std::string file = StripFileName(FetchByte(e));
  // A strip that cannot be loaded is reported and the scenario goes on at once.
  if (!LoadPictureOrReport(e, g.CLS, DataFile(e, BMPDIR, file))) return;
  g.anicnt = 0;
  e.shell.MainProc = &AnimeProc;
  e.shell.CGHoldEnable = false;
  g.anirect = kAnimeRect;
  // The current picture is forgotten: a repaint does not reload it and an empty picture
  // name has nothing to show again.
  g.cgname.clear();
}

const WaitState AnimeProc{"AnimeProc", Anime};

}  // namespace tamrik
