/*
 * Records typed text as pages of coloured runs and shows them in a panel over the dimmed picture.
 * The recording functions append to the newest page, and a menu choice gets a page of its own.
 * BacklogTick opens the panel: it saves the front surface, flattens the pages into a list of lines
 * and starts at the newest. While open it takes every tick, scrolling through that list until it
 * closes and the saved frame and cursor flag go back.
 */
#include "engine/text/backlog.h"

#include <algorithm>

#include "engine/shell/engine.h"

namespace tamrik {
namespace {

constexpr Rect kPanel{16, 16, 624, 464};
constexpr int kTextLeft = 32;
constexpr int kTextTop = 24;
constexpr int kLinePitch = 22;
constexpr int kFontHeight = 16;
constexpr int kWheelLines = 3;
constexpr Color kPanelColor = Rgb(236, 236, 244);
constexpr Color kChoiceColor = Rgb(0, 0, 128);

// Puts the saved frame back into the front surface, as a change the presentation sees.
void RestoreFrame(Surface& img, const Surface& saved) {
  // The surface may be in another copy mode when this is called, so plain copying is forced and
  // the mode put back.
  const CopyMode mode = img.copy_mode;
  img.copy_mode = CopyMode::SrcCopy;
  img.CopyRect(saved.Bounds(), saved, saved.Bounds());
  img.copy_mode = mode;
}

BacklogPage& CurrentPage(Backlog& b) {
  if (b.pages.empty()) b.pages.emplace_back();
  return b.pages.back();
}

BacklogLine& CurrentLine(Backlog& b) {
  BacklogPage& page = CurrentPage(b);
  if (page.lines.empty()) page.lines.emplace_back();
  return page.lines.back();
}

void PushPage(Backlog& b, BacklogPage page) {
  b.pages.push_back(std::move(page));
  while (b.pages.size() > kBacklogPages) b.pages.pop_front();
}

bool Has(const ShellState& sh, EngineKey key) {
  return std::find(sh.keys.begin(), sh.keys.end(), key) != sh.keys.end();
}

// Only top-level panels count; a visible panel inside another control does not.
bool PanelVisible(const Engine& e) {
  for (const Control& c : e.controls.All()) {
    if (c.kind == ControlKind::Panel && c.parent.empty() && c.visible) return true;
  }
  return false;
}

// With 50 lines and 20 visible the last start is 30; a history that fits the panel gives 0 and
// cannot scroll.
int MaxFirstLine(const Backlog& b) {
  return std::max(0, static_cast<int>(b.shown.size()) - kBacklogVisibleLines);
}

// The picture shows dimmed around a panel that holds the lines from first_line on.
void Draw(Engine& e) {
  Backlog& b = e.backlog;
  Surface& img = e.gfx.IMG;
  // Each drawing starts from the saved frame; dimming what is already on screen would darken it
  // further with every scroll.
  RestoreFrame(img, b.saved);
  for (int y = 0; y < img.Height(); ++y) {
    std::uint32_t* row = img.Row(y);
    // Halves all three colour channels at once. The shift drops each channel's lowest bit into the
    // top of its neighbour, and the mask clears it: FF8040 becomes 7FC020, then 7F4020.
    for (int x = 0; x < img.Width(); ++x) row[x] = 0xFF000000u | ((row[x] >> 1) & 0x7F7F7Fu);
  }
  const Color saved_brush = img.brush_color;
  const Font saved_font = img.font;
  img.brush_color = kPanelColor;
  img.FillRect(kPanel);
  img.font = Font{};
  img.font.height = kFontHeight;
  const std::vector<BacklogLine>& lines = b.shown;
  const int end = std::min(static_cast<int>(lines.size()), b.first_line + kBacklogVisibleLines);
  for (int i = b.first_line; i < end; ++i) {
    int x = kTextLeft;
    const int y = kTextTop + (i - b.first_line) * kLinePitch;
    for (const BacklogRun& run : lines[i].runs) {
      img.font.color = run.color;
      e.platform.text->TextOut(img, x, y, run.sjis);
      x += e.platform.text->TextWidth(img.font, run.sjis);
    }
  }
  img.brush_color = saved_brush;
  img.font = saved_font;
}

void Open(Engine& e) {
  Backlog& b = e.backlog;
  b.saved = e.gfx.IMG;
  b.saved_spf = e.shell.spf;
  // With the sprite on, its removal after the frame would copy a piece of BMP over the panel.
  e.shell.spf = false;
  b.open = true;
  b.shown = BacklogLines(b);
  b.first_line = MaxFirstLine(b);
  Draw(e);
}

void Close(Engine& e) {
  Backlog& b = e.backlog;
  RestoreFrame(e.gfx.IMG, b.saved);
  b.saved.Release();
  b.shown.clear();
  e.shell.spf = b.saved_spf;
  b.open = false;
}

// Lines to scroll this tick: negative towards older pages.
int ScrollStep(const ShellState& sh) {
  // Wheel turns away from the player count as positive and lead to older lines, so two notches
  // give -6.
  int step = -sh.wheel * kWheelLines;
  for (EngineKey k : sh.keys) {
    if (k == EngineKey::Up) step -= 1;
    if (k == EngineKey::Down) step += 1;
    if (k == EngineKey::PageUp) step -= kBacklogVisibleLines;
    if (k == EngineKey::PageDown) step += kBacklogVisibleLines;
  }
  return step;
}

}  // namespace

bool BacklogPage::Empty() const {
  return speaker.empty() &&
         std::all_of(lines.begin(), lines.end(), [](const BacklogLine& l) { return l.Empty(); });
}

void BacklogNewPage(Engine& e, std::string_view speaker_sjis) {
  Backlog& b = e.backlog;
  // A cleared box with nothing typed in it yet stays the same page.
  if (!b.pages.empty() && !b.pages.back().choice && b.pages.back().Empty()) {
    b.pages.back() = BacklogPage{};
    b.pages.back().speaker = speaker_sjis;
    return;
  }
  BacklogPage page;
  page.speaker = speaker_sjis;
  PushPage(b, std::move(page));
}

void BacklogNewLine(Engine& e) {
  Backlog& b = e.backlog;
  // A choice page stays as the single line chosen; whatever is typed after it begins a page
  // without a speaker.
  if (!b.pages.empty() && b.pages.back().choice) BacklogNewPage(e);
  CurrentPage(b).lines.emplace_back();
}

void BacklogType(Engine& e, std::string_view sjis, Color color) {
  Backlog& b = e.backlog;
  if (!b.pages.empty() && b.pages.back().choice) BacklogNewPage(e);
  BacklogLine& line = CurrentLine(b);
  // Text in the colour of the last run extends it, so a line typed a character at a time stays one
  // run until the colour changes.
  if (line.runs.empty() || line.runs.back().color != color) line.runs.push_back({color, {}});
  line.runs.back().sjis += sjis;
}

void BacklogChoice(Engine& e, std::string_view sjis) {
  BacklogPage page;
  page.choice = true;
  page.lines.push_back({{{kChoiceColor, std::string(sjis)}}});
  PushPage(e.backlog, std::move(page));
}

void BacklogClear(Engine& e) {
  // Closing first puts the saved frame and the cursor flag back before the history goes.
  if (e.backlog.open) Close(e);
  e.backlog.pages.clear();
  e.backlog.first_line = 0;
}

std::vector<BacklogLine> BacklogLines(const Backlog& b) {
  std::vector<BacklogLine> out;
  for (const BacklogPage& page : b.pages) {
    if (page.Empty()) continue;
    if (!out.empty()) out.emplace_back();
    if (!page.speaker.empty()) out.push_back({{{kBlack, page.speaker}}});
    // Only empty lines at the end are dropped; those between lines of text stay. A page with a
    // speaker but no text shows just the speaker.
    auto last = page.lines.end();
    while (last != page.lines.begin() && std::prev(last)->Empty()) --last;
    out.insert(out.end(), page.lines.begin(), last);
  }
  return out;
}

bool BacklogTick(Engine& e) {
  Backlog& b = e.backlog;
  ShellState& sh = e.shell;
  if (!b.open) {
    const bool asked = sh.wheel > 0 || Has(sh, EngineKey::PageUp);
    // It needs an installed wait state, so a running script is not interrupted, and it stays shut
    // during the picture view, under an open panel or with nothing to show.
    if (!asked || sh.hold || !sh.MainProc || PanelVisible(e) || BacklogLines(b).empty()) {
      return false;
    }
    Open(e);
    return true;
  }
  if (sh.clk == 2 || Has(sh, EngineKey::Escape)) {
    Close(e);
    return true;
  }
  const int step = ScrollStep(sh);
  const int last = MaxFirstLine(b);
  if (step > 0 && b.first_line >= last) {
    // Scrolling on past the newest line returns to the game.
    Close(e);
    return true;
  }
  const int first = std::clamp(b.first_line + step, 0, last);
  if (first != b.first_line) {
    b.first_line = first;
    Draw(e);
  }
  return true;
}

}  // namespace tamrik
