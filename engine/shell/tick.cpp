/*
 * Runs one frame of the engine per timer call, from input that the mouse, key and wheel handlers
 * have stored in the shell state since the last one. TimerTimer offers the frame to the backlog
 * first; if that declines, it goes to the picture view, the installed wait state or the
 * interpreter, and the result is presented with the cursor sprite laid over it. Clicks, wheel
 * turns and keys are cleared after the frame, while the held button and the modifier code last
 * until the release handlers reset them.
 */
#include "engine/shell/tick.h"

#include <optional>

#include "engine/graphics/display.h"
#include "engine/graphics/display_layout.h"
#include "engine/input/input_actions.h"
#include "engine/music/music.h"
#include "engine/script/interpreter.h"
#include "engine/shell/engine.h"
#include "engine/shell/startup.h"

namespace tamrik {
namespace {

// A second right click in the picture view opens the settings panel at the mouse, kept on
// the screen; a panel already open moves there.
void OpenConfigPanel(Engine& e, Point p) {
  Control& panel = e.controls["ConfigPanel"];
  const int sw = e.platform.window->ScreenWidth();
  const int sh = e.platform.window->ScreenHeight();
  e.shell.spf = false;
  panel.visible = false;
  // Offset moves by a distance, so the panel goes to the origin first and the next Offset then
  // sets a position. On an 800-pixel screen a 300-pixel panel opened at 600 lands at 500.
  panel.bounds = panel.bounds.Offset(-panel.bounds.Left, -panel.bounds.Top);
  const int w = panel.bounds.Width();
  const int h = panel.bounds.Height();
  const int left = p.x + w > sw ? sw - w : p.x;
  const int top = p.y + h > sh ? sh - h : p.y;
  panel.bounds = panel.bounds.Offset(left, top);
  panel.visible = true;
  ShowSystemCursor(e);
}

void PictureViewAndPanel(Engine& e, Point p) {
  ShellState& sh = e.shell;
  GraphicsState& g = e.gfx;
  if (sh.hold) {
    const Control* panel = e.controls.Find("ConfigPanel");
    if ((!panel || !panel->visible) && sh.clk == 1) {
      sh.spf = true;
      sh.hold = false;
      g.IMG.CopyRect(g.BMP.Bounds(), g.BMP, g.BMP.Bounds());
    } else if (sh.clk == 2) {
      OpenConfigPanel(e, p);
    }
  } else if (sh.clk == 2 && sh.CGHoldEnable) {
    sh.spf = false;
    sh.hold = true;
    g.IMG.CopyRect(g.cgrect, g.TMP, g.TMP.Bounds());
  } else if (sh.MainProc) {
    sh.MainProc->run(e);
  } else {
    RunInterpreter(e);
  }
}

Rect CursorRect(const Engine& e) {
  const Surface& sprite = e.gfx.SP0;
  return {e.shell.msx, e.shell.msy, e.shell.msx + sprite.Width(), e.shell.msy + sprite.Height()};
}

void OverlayCursor(Engine& e) {
  GraphicsState& g = e.gfx;
  const Rect dst = CursorRect(e);
  const Rect src = g.SP0.Bounds();
  // The mask's set bits keep the picture and its clear bits blacken it, then the sprite is ORed
  // in; SrcCopy must return for the plain copies that follow.
  g.IMG.copy_mode = CopyMode::SrcAnd;
  g.IMG.CopyRect(dst, g.MS0, src);
  g.IMG.copy_mode = CopyMode::SrcPaint;
  g.IMG.CopyRect(dst, g.SP0, src);
  g.IMG.copy_mode = CopyMode::SrcCopy;
}

// BMP supplies the picture under the sprite, so IMG must match it there; the picture view and the
// backlog turn spf off, as their frames differ from BMP.
void RemoveCursor(Engine& e) {
  const Rect r = CursorRect(e);
  e.gfx.IMG.CopyRect(r, e.gfx.BMP, r);
}

}  // namespace

void MapMouse(Engine& e, int px, int py) {
  const std::optional<Point> at = PicturePointAt(e.options.display, e.gfx.Disp.AsRect(),
                                                 {e.gfx.IMG.Width(), e.gfx.IMG.Height()}, {px, py});
  if (!at) return;
  e.shell.msx = at->x;
  e.shell.msy = at->y;
}

void TimerTimer(Engine& e) {
  ShellState& sh = e.shell;
  if (sh.in_tick || sh.ended || !sh.started) return;
  sh.in_tick = true;
  ++sh.tick;
  try {
    // The mouse's place, or where keys and a pad put the pointer.
    const Point p = PointerForTick(e, e.platform.cursor->Position());
    for (EngineKey k : sh.keys) {
      if (k == EngineKey::AutoAdvance) ToggleAutoAdvance(e);
    }
    if (!BacklogTick(e)) PictureViewAndPanel(e, p);
    // Read once, so that overlay and removal stay paired even if spf changes during presentation.
    const bool sprite = sh.spf;
    if (sprite) OverlayCursor(e);
    Present(e);
    if (sprite) RemoveCursor(e);
    MusicEndOfTick(e);
    sh.clk = 0;
    sh.wheel = 0;
    sh.keys.clear();
  } catch (const ShutdownSignal&) {
  }
  // Reached after a shutdown too; ended then keeps further ticks out.
  sh.in_tick = false;
}

int ModifierCode(Modifiers m) {
  // Shift+Alt gives 1 | 4 = 5 and Ctrl+Alt 2 | 4 = 6, which the switch turns into 0.
  const int code = (m.shift ? 1 : 0) | (m.ctrl ? 2 : 0) | (m.alt ? 4 : 0);
  switch (code) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
      return code;
    default:
      return 0;
  }
}

int HeldButton(const Engine& e) { return e.shell.drg != 0 ? e.shell.drg : e.shell.clk; }

void FormMouseDown(Engine& e, MouseButton button) {
  AutoAdvanceClicked(e, button == MouseButton::Left);
  e.shell.clk = button == MouseButton::Left ? 1 : button == MouseButton::Right ? 2 : 0;
  e.shell.drg = e.shell.clk;
}

void FormMouseUp(Engine& e) { e.shell.drg = 0; }

void FormKeyDown(Engine& e, Modifiers m) { e.shell.sft = ModifierCode(m); }

void FormKeyUp(Engine& e) { e.shell.sft = 0; }

void FormWheel(Engine& e, int notches) { e.shell.wheel += notches; }

void FormEngineKey(Engine& e, EngineKey key) {
  // Keys pressed while no tick runs (a modal box) are kept up to a bound.
  if (e.shell.keys.size() < 64) e.shell.keys.push_back(key);
}

}  // namespace tamrik
