#include "engine/graphics/display.h"

#include <algorithm>

#include "engine/graphics/reading_mark.h"
#include "engine/shell/engine.h"
#include "engine/shell/paths.h"

namespace tamrik {
namespace {

// Where the fault texts are drawn on the window canvas.
Rect CornerTextArea(const Surface& screen) { return {0, 0, screen.Width(), 32}; }

// Takes the auto-advance mark off the canvas, putting back what it covered.
void RemoveReadingMark(Engine& e) {
  GraphicsState& g = e.gfx;
  if (g.reading_mark.Empty()) return;
  g.screen.CopyRect(g.reading_mark, g.reading_mark_under, g.reading_mark_under.Bounds());
  e.platform.window->Invalidate(g.reading_mark);
  g.reading_mark = {};
}

// Draws the mark where it belongs while auto-advance runs, keeping the pixels under it.
void ShowReadingMark(Engine& e, const Rect& where) {
  GraphicsState& g = e.gfx;
  if (where.Empty() || !g.reading_mark.Empty()) return;
  g.reading_mark_under.Reset(where.Width(), where.Height());
  g.reading_mark_under.CopyRect(g.reading_mark_under.Bounds(), g.screen, where);
  DrawReadingMark(g.screen, where);
  e.platform.window->Invalidate(where);
  g.reading_mark = where;
}

}  // namespace

void InitScreen(Engine& e) {
  Window& w = *e.platform.window;
  Surface& screen = e.gfx.screen;
  if (screen.Width() != w.ScreenWidth() || screen.Height() != w.ScreenHeight()) {
    screen.Reset(w.ScreenWidth(), w.ScreenHeight(), kBlack);
    e.gfx.corner_text.clear();
  }
}

void ScreenResized(Engine& e) {
  InitScreen(e);
  // The original mode keeps the picture's size; the fit modes follow the window.
  PlaceDisp(e, {e.gfx.Disp.Width, e.gfx.Disp.Height});
  const int sw = e.platform.window->ScreenWidth();
  const int sh = e.platform.window->ScreenHeight();
  for (const Control& c : e.controls.All()) {
    if (c.kind != ControlKind::Panel || !c.parent.empty()) continue;
    Rect& b = e.controls[c.name].bounds;
    const int left = std::max(0, std::min(b.Left, sw - b.Width()));
    const int top = std::max(0, std::min(b.Top, sh - b.Height()));
    b = b.Offset(left - b.Left, top - b.Top);
  }
  FormPaint(e);
}

void SetDisp(Engine& e, int w, int h) {
  const Rect r = CentredPicture(
      {w, h}, {e.platform.window->ScreenWidth(), e.platform.window->ScreenHeight()});
  DispRect& d = e.gfx.Disp;
  d.Width = w;
  d.Height = h;
  d.Left = r.Left;
  d.Top = r.Top;
}

void PaintWall(Engine& e) {
  GraphicsState& g = e.gfx;
  // The wallpaper has a surface of its own, so CLS keeps a region map or an animation strip.
  if (!g.wall_loaded) {
    if (!LoadPictureOrReport(e, g.WALL, DataFile(e, BMPDIR, "WALL00.BMP"))) return;
    g.wall_loaded = true;
  }
  if (g.WALL.IsEmpty()) return;
  g.corner_text.clear();
  Surface& screen = g.screen;
  const CopyMode saved = screen.copy_mode;
  screen.copy_mode = CopyMode::SrcCopy;
  for (int y = 0; y < screen.Height(); y += g.WALL.Height()) {
    for (int x = 0; x < screen.Width(); x += g.WALL.Width()) screen.Draw(x, y, g.WALL);
  }
  screen.copy_mode = saved;
  e.platform.window->Invalidate(screen.Bounds());
}

void Present(Engine& e) {
  GraphicsState& g = e.gfx;
  Surface& screen = g.screen;
  const Rect disp = g.Disp.AsRect();
  // A canvas drawn over inside Disp (the wallpaper, a fault line), or a Disp that moved,
  // takes a whole frame again.
  bool drawn_over = false;
  for (const Rect& r : screen.TakeChanged()) {
    drawn_over = drawn_over || !Intersection(r, disp).Empty();
    // Whatever was drawn over the mark took it and its saved pixels with it.
    if (!Intersection(r, g.reading_mark).Empty()) g.reading_mark = {};
  }
  if (drawn_over || disp != g.presented_disp) {
    g.presented.Forget();
    g.presented_disp = disp;
  }
  const Rect mark =
      AutoAdvanceRunning(e) ? ReadingMarkRect(screen.Width(), screen.Height(), disp) : Rect{};
  if (mark != g.reading_mark) RemoveReadingMark(e);
  for (Rect changed : g.presented.TakeChanges(g.IMG)) {
    // A smooth pixel blends the source pixels beside its nearest one as well.
    if (e.options.smooth) {
      changed = Intersection({changed.Left - 1, changed.Top - 1, changed.Right + 1, changed.Bottom + 1},
                             g.IMG.Bounds());
    }
    const Rect area = Intersection(StretchedArea(disp, g.IMG, changed), screen.Bounds());
    if (area.Empty()) continue;
    // The picture changes under the mark: the canvas gets back what the mark covered first,
    // so that what is kept under the mark drawn again is the picture's alone.
    if (!Intersection(area, g.reading_mark).Empty()) RemoveReadingMark(e);
    if (e.options.smooth) {
      screen.StretchDrawSmooth(disp, g.IMG, area);
    } else {
      screen.StretchDraw(disp, g.IMG, area);
    }
    e.platform.window->Invalidate(area);
    if (!Intersection(area, CornerTextArea(screen)).Empty()) g.corner_text.clear();
  }
  ShowReadingMark(e, mark);
  screen.TakeChanged();
}

void FormPaint(Engine& e) {
  GraphicsState& g = e.gfx;
  if (!g.cgname.empty()) {
    const std::string path = DataFile(e, BMPDIR, g.cgname + ".BMP");
    // A picture that has disappeared stops the repaint here, as a failed load would.
    if (!LoadPictureOrReport(e, g.TMP, path)) return;
  }
  g.IMG.CopyRect(g.BMP.Bounds(), g.BMP, g.BMP.Bounds());
  PaintWall(e);
  Present(e);
}

void ResoSpinChange(Engine& e) {
  PaintWall(e);
  SetDispForMode(e);
  Present(e);
}

void PlaceDisp(Engine& e, Size kept) {
  const Size size = PictureSizeInMode(
      e.options.display, kept,
      {e.platform.window->ScreenWidth(), e.platform.window->ScreenHeight()});
  SetDisp(e, size.width, size.height);
}

void SetDispForMode(Engine& e) {
  const Control* spin = e.controls.Find("ResoSpin");
  PlaceDisp(e, ScaledPictureSize(spin ? spin->value : 100));
}

void LayOutDisplay(Engine& e) {
  UpdateResoSpinEnabled(e);
  SetDispForMode(e);
  FormPaint(e);
}

void UpdateResoSpinEnabled(Engine& e) {
  if (Control* spin = e.controls.Find("ResoSpin")) {
    spin->enabled = ScaleSpinEnabled(e.options.display, e.gfx.scale_locked);
  }
}

void DrawScreenText(Engine& e, std::string_view utf8) {
  // A scenario that loops over a fault draws the same text again and again: while the
  // corner still shows it, only the platform hears of it again.
  if (utf8 == e.gfx.corner_text) {
    e.platform.window->ScreenTextDrawn(utf8);
    return;
  }
  Surface& screen = e.gfx.screen;
  const Font saved_font = screen.font;
  const Color saved_brush = screen.brush_color;
  screen.font = Font{};
  screen.brush_color = kWhite;
  if (auto sjis = e.platform.codec->Utf8ToSjis(utf8)) {
    e.platform.text->TextOut(screen, 0, 0, *sjis);
  }
  screen.font = saved_font;
  screen.brush_color = saved_brush;
  e.gfx.corner_text = utf8;
  e.platform.window->Invalidate(CornerTextArea(screen));
  e.platform.window->ScreenTextDrawn(utf8);
}

}  // namespace tamrik
