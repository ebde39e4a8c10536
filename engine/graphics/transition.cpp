#include "engine/graphics/transition.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/graphics/status.h"
#include "engine/platform/sjis.h"
#include "engine/script/image.h"
#include "engine/shell/engine.h"
#include "engine/shell/paths.h"

namespace tamrik {
namespace {

// Accumulator units added per tick, in sixteenths of a mesh step.
constexpr std::uint8_t cgspd = 20;    // normal speed: 1.25 steps per tick
constexpr std::uint8_t cgfast = 136;  // Ctrl held alone: 8.5 steps per tick

// Offsets of the 16 mesh steps, in the order of the 4 x 4 ordered-dither matrix.
constexpr std::array<std::uint8_t, 16> meshx = {0, 2, 2, 0, 1, 3, 3, 1, 1, 3, 3, 1, 0, 2, 2, 0};
constexpr std::array<std::uint8_t, 16> meshy = {0, 2, 0, 2, 1, 3, 1, 3, 0, 2, 0, 2, 1, 3, 1, 3};

// A picture is framed when its name starts with "_CG" in either letter case.
bool IsFramed(std::string_view name) {
  if (name.size() < 3) return false;
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  return name[0] == '_' && upper(name[1]) == 'C' && upper(name[2]) == 'G';
}

// Adds this tick's share to the accumulator and lays as many whole mesh steps over the
// picture rectangle of BMP as it pays for. Each step is the mesh shifted by the step's
// offsets; the shifted copy is kept inside cgrect, so the frame around a picture is never
// dotted (the offsets of a step would otherwise reach 3 pixels past the rectangle).
void MeshSteps(Engine& e, CopyMode mode) {
  GraphicsState& g = e.gfx;
  g.cgacc += e.shell.sft == 2 ? cgfast : cgspd;
  g.BMP.copy_mode = mode;
  const Rect r = g.cgrect;
  while (g.cgacc >= 16 && g.cgstep < 16) {
    const int dx = meshx[g.cgstep];
    const int dy = meshy[g.cgstep];
    const Rect dst{r.Left + dx, r.Top + dy, r.Right, r.Bottom};
    g.BMP.CopyRect(dst, g.CLS, dst.Offset(-dx, -dy));
    g.cgacc -= 16;
    ++g.cgstep;
  }
  g.BMP.copy_mode = CopyMode::SrcCopy;
}

void LoadMesh(Engine& e) {
  LoadPictureOrReport(e, e.gfx.CLS, DataFile(e, BMPDIR, "MESH.BMP"));
}

// The picture instruction: reads the name and loads the picture and the mesh.
void StartPictureChange(Engine& e) {
  GraphicsState& g = e.gfx;
  e.shell.CGHoldEnable = false;
  e.shell.MainProc = &MeshOutProc;
  g.cgstep = 0;
  g.cgacc &= 15;  // a fraction of a step carries over from the previous change
  const std::string name = FetchText(e);
  if (!name.empty()) g.cgname = CutTo(name, kNameMax);
  // A picture that cannot be loaded is passed over silently: the one still in TMP is shown
  // again, and with no current name a repaint will not try to reload it.
  if (!LoadPicture(e, g.TMP, DataFile(e, BMPDIR, g.cgname + ".BMP"))) g.cgname.clear();
  LoadMesh(e);
}

// Covers the old picture, one tick at a time, through black (or white).
void MeshOut(Engine& e) {
  if (e.shell.MainProc != &MeshOutProc) {
    StartPictureChange(e);
    return;
  }
  GraphicsState& g = e.gfx;
  MeshSteps(e, g.cgwhite ? CopyMode::MergePaint : CopyMode::SrcAnd);
  g.IMG.CopyRect(g.cgrect, g.BMP, g.cgrect);
  if (g.cgstep > 15) e.shell.MainProc = &SwapProc;
}

// Lays out the new picture's place: the frame and the status column for a framed picture,
// then the rectangle filled with the colour the change passes through.
void Swap(Engine& e) {
  GraphicsState& g = e.gfx;
  e.shell.MainProc = &MeshInProc;
  g.cgstep = 0;
  g.cgacc &= 15;
  if (IsFramed(g.cgname)) {
    const char* frame = g.stsmode ? "WK02.BMP" : "WK01.BMP";
    if (!LoadPictureOrReport(e, g.CLS, DataFile(e, BMPDIR, frame))) return;
    g.BMP.Draw(0, 0, g.CLS);
    if (!LoadPictureOrReport(e, g.CLS, DataFile(e, BMPDIR, "MESH.BMP"))) return;
    DrawStatus(e);
    g.cgrect = {8, 8, 8 + g.TMP.Width(), 8 + g.TMP.Height()};
  } else {
    g.cgrect = g.TMP.Bounds();
  }
  if (!g.cgwhite) g.BMP.brush_color = kBlack;
  g.BMP.FillRect(g.cgrect);
  g.BMP.brush_color = kWhite;
  g.IMG.Draw(0, 0, g.BMP);
  // The picture's palette needs no selection on a true-colour display.
}

// Uncovers the new picture through the mesh, the reverse of the covering.
void MeshIn(Engine& e) {
  GraphicsState& g = e.gfx;
  MeshSteps(e, g.cgwhite ? CopyMode::SrcAnd : CopyMode::MergePaint);
  // The picture shows through the opened dots only: black AND picture stays black, white
  // OR picture stays white.
  g.BMP.copy_mode = g.cgwhite ? CopyMode::SrcPaint : CopyMode::SrcAnd;
  g.BMP.CopyRect(g.cgrect, g.TMP, g.TMP.Bounds());
  g.BMP.copy_mode = CopyMode::SrcCopy;
  g.IMG.CopyRect(g.cgrect, g.BMP, g.cgrect);
  if (g.cgstep > 15) {
    e.shell.CGHoldEnable = true;
    g.BMP.CopyRect(g.cgrect, g.TMP, g.TMP.Bounds());
    e.shell.MainProc = nullptr;
  }
}

}  // namespace

const WaitState MeshOutProc{"MeshOutProc", MeshOut};
const WaitState SwapProc{"SwapProc", Swap};
const WaitState MeshInProc{"MeshInProc", MeshIn};

}  // namespace tamrik
