#include "engine/text/message.h"

#include <string>

#include "engine/platform/sjis.h"
#include "engine/script/image.h"
#include "engine/script/text_codes.h"
#include "engine/shell/engine.h"

namespace tamrik {

const std::array<Color, 16> col16 = {
    Rgb(0, 0, 0),       Rgb(0, 0, 255),   Rgb(255, 0, 0),   Rgb(255, 0, 255),
    Rgb(0, 255, 0),     Rgb(0, 255, 255), Rgb(128, 128, 0), Rgb(192, 192, 192),
    Rgb(128, 128, 128), Rgb(0, 0, 128),   Rgb(128, 0, 0),   Rgb(128, 0, 128),
    Rgb(0, 128, 0),     Rgb(0, 128, 128), Rgb(255, 255, 0), Rgb(255, 255, 255)};

namespace {

using namespace text_code;

constexpr int kTokenCost = 16;
constexpr int kMarkerSize = 24;
constexpr int kBlinkCycle = 20;

void DrawBox(Engine& e) {
  const BoxRec& m = e.text.msg;
  e.gfx.BMP.Draw(m.bpx, m.bpy, m.box);
}

void ShowBox(Engine& e) {
  const Rect& r = e.text.msg.BoxRect;
  e.gfx.IMG.CopyRect(r, e.gfx.BMP, r);
}

// The next byte of the message, or -1 when none is left. Taking the last byte finishes
// the message: the wait state ends and the typing credit is dropped.
int NextChar(Engine& e) {
  TextState& t = e.text;
  if (t.txp > static_cast<int>(t.txt.size())) {
    e.shell.MainProc = nullptr;
    t.msg.pri = 0;
    return -1;
  }
  const auto c = static_cast<std::uint8_t>(t.txt[t.txp - 1]);
  ++t.txp;
  if (t.txp > static_cast<int>(t.txt.size())) {
    e.shell.MainProc = nullptr;
    t.msg.pri = 0;
  }
  return c;
}

void SetFontSize(Engine& e, int s) {
  e.gfx.BMP.font.height = s;
  e.text.msg.fdx = (s + 1) / 2;
  e.text.msg.fdy = s + lgap;
}

// Draws one character at the pen, wrapping to the next row and past the last row to a
// cleared box. Returns true when the page overflowed, which ends this tick's typing.
bool TypeCharacter(Engine& e, std::string_view sjis, int adv) {
  BoxRec& m = e.text.msg;
  bool overflow = false;
  if (m.csx + adv >= m.wdx) {
    m.csx = 0;
    m.csy += m.fdy;
    if (m.csy + m.fdy > m.wdy) {
      m.csy = 0;
      DrawBox(e);
      BacklogNewPage(e);
      overflow = true;
    } else {
      BacklogNewLine(e);
    }
  }
  e.platform.text->TextOut(e.gfx.BMP, m.wpx + m.csx, m.wpy + m.csy, sjis);
  BacklogType(e, sjis, e.gfx.BMP.font.color);
  ++e.reading.typed;
  m.csx += adv;
  return overflow;
}

// Handles one token; returns true when it ends this tick's typing.
bool TypeToken(Engine& e, std::uint8_t c) {
  BoxRec& m = e.text.msg;
  switch (c) {
    case kNewLine:
      m.csx = 0;
      m.csy += m.fdy;
      BacklogNewLine(e);
      return false;
    case kNewPage:
      m.csx = 0;
      m.csy = m.fdy;
      DrawBox(e);
      BacklogNewPage(e);
      return false;
    case kColour: {
      // A colour outside the table leaves the font as it is.
      const int arg = NextChar(e);
      if (arg >= 0 && arg < static_cast<int>(col16.size())) e.gfx.BMP.font.color = col16[arg];
      return false;
    }
    case kSize: {
      // Size 0 (and a code with no argument left) leaves the font as it is.
      const int arg = NextChar(e);
      if (arg > 0) SetFontSize(e, arg);
      return false;
    }
    case kWait:
      // A wait code in last place has nothing left to wait for.
      if (e.shell.sft != 2 && e.shell.MainProc == &TypeProc) e.text.cwait = true;
      return true;
    default:
      break;
  }
  if (IsLeadByte(c)) {
    const int trail = NextChar(e);
    // A lead byte that ends the text has no character to draw.
    if (trail < 0) return false;
    const char pair[2] = {static_cast<char>(c), static_cast<char>(trail)};
    return TypeCharacter(e, std::string_view(pair, 2), 2 * m.fdx + 1);
  }
  const char one = static_cast<char>(c);
  return TypeCharacter(e, std::string_view(&one, 1), m.fdx + 1);
}

// Blinks the marker while the typing waits; a click clears it and ends the wait.
void WaitForClick(Engine& e) {
  TextState& t = e.text;
  Surface& bmp = e.gfx.BMP;
  if (e.shell.clk == 1 || AutoAdvanceDue(e)) {
    bmp.FillRect(kMarkerRect);
    e.shell.clk = 0;
    t.msg.pri = 0;
    t.cwait = false;
    AutoAdvanceWaitEnded(e);
    return;
  }
  t.blink = static_cast<std::uint8_t>((t.blink + 1) % kBlinkCycle);
  if (t.blink == 0 || t.blink == kBlinkCycle / 2) {
    const int top = t.blink == 0 ? 0 : kMarkerSize;
    bmp.CopyRect(kMarkerRect, e.gfx.SP1, {0, top, kMarkerSize, top + kMarkerSize});
  }
}

void Type(Engine& e) {
  BoxRec& m = e.text.msg;
  if (e.text.cwait) {
    WaitForClick(e);
  } else {
    const bool fast = m.spd == 0 || e.shell.sft == 2;
    m.pri = fast ? 65535 : static_cast<std::uint16_t>(m.pri + m.spd);
    bool stop = false;
    while (!stop && e.shell.MainProc == &TypeProc && m.pri >= kTokenCost) {
      m.pri -= kTokenCost;
      const int c = NextChar(e);
      if (c < 0) break;
      stop = TypeToken(e, static_cast<std::uint8_t>(c));
    }
    // The fast path's credit lasts one tick, so that releasing Ctrl at a wait code or a
    // full page returns to the set speed at once.
    if (fast) m.pri = 0;
  }
  ShowBox(e);
}

// "【 " + name + " 】" in Shift-JIS.
std::string SpeakerLabel(Engine& e, const std::string& sjis_name) {
  TextCodec& codec = *e.platform.codec;
  return codec.Utf8ToSjis("【 ").value_or("") + sjis_name + codec.Utf8ToSjis(" 】").value_or("");
}

}  // namespace

const WaitState TypeProc{"TypeProc", Type};

void StartMessage(Engine& e, int speaker) {
  TextState& t = e.text;
  BoxRec& m = t.msg;
  const std::uint8_t mode = FetchByte(e);
  if (mode == 0) return;
  if (mode == 1) {
    t.txt = FetchText(e);
  } else if (mode == 2) {
    const auto resume = static_cast<std::uint16_t>(e.script.inx + 2);
    SetInx(e, FetchWord(e));
    t.txt = FetchText(e);
    SetInx(e, resume);
  }
  t.txp = 1;
  e.shell.MainProc = &TypeProc;
  t.cwait = false;
  m.csx = 0;
  m.csy = m.fdy;
  if (speaker == 0) return;
  DrawBox(e);
  const int n = speaker == 2 ? 0 : speaker;
  if (n < kMacros) {
    const std::string label = SpeakerLabel(e, e.script.mcr[n]);
    e.platform.text->TextOut(e.gfx.BMP, m.wpx, m.wpy, label);
    BacklogNewPage(e, label);
  } else {
    BacklogNewPage(e);
  }
  ShowBox(e);
}

}  // namespace tamrik
