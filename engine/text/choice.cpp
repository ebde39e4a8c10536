/*
 * Reads a menu from the script, draws it in the message box and waits for the player to click a
 * row. StartChoice fills the lines, and DrawMenu installs ChoiceProc as the wait state, which then
 * follows the mouse on each tick the backlog leaves to it. A left click on a row stores its number
 * in the script's variable, records the line in the backlog and removes the wait state.
 */
#include "engine/text/choice.h"

#include "engine/platform/sjis.h"
#include "engine/script/image.h"
#include "engine/script/stores.h"
#include "engine/shell/engine.h"

namespace tamrik {
namespace {

constexpr int kMaxLines = 8;

Rect RowRect(const TextState& t, int row) {
  const BoxRec& m = t.msg;
  const int top = m.wpy + row * m.fdy;
  const int length = static_cast<int>(t.sellin[row].size());
  return {m.wpx, top, m.wpx + (length + 1) * m.fdx, top + m.fdy};
}

void ShowBox(Engine& e) {
  const Rect& r = e.text.msg.BoxRect;
  e.gfx.IMG.CopyRect(r, e.gfx.BMP, r);
}

// The lines at row 0 and down, one character at a time at a fixed pitch of fdx a byte;
// text codes are drawn as characters.
void DrawMenu(Engine& e) {
  TextState& t = e.text;
  BoxRec& m = t.msg;
  e.shell.MainProc = &ChoiceProc;
  m.csx = 0;
  m.csy = 0;
  e.gfx.BMP.Draw(m.bpx, m.bpy, m.box);
  t.selcnt = 0;
  while (t.selcnt < kMaxLines && !t.sellin[t.selcnt].empty()) {
    const std::string& line = t.sellin[t.selcnt];
    const int y = m.wpy + t.selcnt * m.fdy;
    for (std::size_t i = 0; i < line.size();) {
      const std::size_t width = IsLeadByte(static_cast<std::uint8_t>(line[i])) ? 2 : 1;
      if (i + width > line.size()) break;  // a lead byte cut off at the end of the line
      e.platform.text->TextOut(e.gfx.BMP, m.wpx + static_cast<int>(i) * m.fdx, y,
                               std::string_view(line).substr(i, width));
      i += width;
    }
    ++t.selcnt;
  }
  // No row is lit yet, so the first tick with the mouse on a row sees a change and highlights it.
  t.selrow = -1;
  ShowBox(e);
}

// Inverting a row's rectangle in place highlights it; inverting it again restores it.
void InvertRow(Engine& e, int row) {
  if (row < 0 || row >= e.text.selcnt) return;
  const Rect r = RowRect(e.text, row);
  e.gfx.BMP.CopyRect(r, e.gfx.BMP, r);
}

void FollowMouseAndTakeClick(Engine& e) {
  TextState& t = e.text;
  const BoxRec& m = t.msg;
  t.selold = t.selrow;
  // Division truncates towards zero, so one row is added before and taken off after. With wpy 380
  // and fdy 19, y 375 gives 14 / 19 - 1 = -1, not row 0, and y 400 gives row 1.
  t.selrow = (e.shell.msy - m.wpy + m.fdy) / m.fdy - 1;
  if (t.selrow != t.selold) {
    Surface& bmp = e.gfx.BMP;
    bmp.copy_mode = CopyMode::NotSrcCopy;
    InvertRow(e, t.selold);
    InvertRow(e, t.selrow);
    bmp.copy_mode = CopyMode::SrcCopy;
    ShowBox(e);
  }
  if (e.shell.clk == 1 && t.selrow >= 0 && t.selrow < t.selcnt) {
    e.shell.MainProc = nullptr;
    // Redrawing the box wipes the menu and its highlight together.
    e.gfx.BMP.Draw(m.bpx, m.bpy, m.box);
    // The script counts rows from 1.
    Work(e, static_cast<std::uint16_t>(t.selvar)) = static_cast<std::int16_t>(t.selrow + 1);
    BacklogChoice(e, t.sellin[t.selrow]);
    ShowBox(e);
  }
}

void RunChoice(Engine& e) {
  if (e.shell.MainProc == &ChoiceProc) {
    FollowMouseAndTakeClick(e);
  } else {
    DrawMenu(e);
  }
}

}  // namespace

const WaitState ChoiceProc{"ChoiceProc", RunChoice};

void StartChoice(Engine& e) {
  TextState& t = e.text;
  t.selvar = FetchWord(e);
  const std::string prefix = e.platform.codec->Utf8ToSjis(" ≫ ").value_or(" ");
  int n = 0;
  do {
    std::string line = CutTo(prefix + FetchText(e), kShortStringMax);
    // Lines past the eighth are still read, so that the script position moves beyond the whole
    // menu, but are not kept.
    if (n < kMaxLines) t.sellin[n] = std::move(line);
    ++n;
  } while (e.script.snx[e.script.inx] != 0);
  FetchByte(e);
  // The empty line ends the count in DrawMenu; without it, rows of an earlier, longer menu would
  // show.
  if (n < kMaxLines) t.sellin[n].clear();
  DrawMenu(e);
}

}  // namespace tamrik
