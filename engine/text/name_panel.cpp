/*
 * Builds a hidden panel of controls once, then shows it over the paused scenario and turns the
 * text of its two edits into script names. Opening installs IdleProc as the wait state and keeps
 * the two target indices in the text state, where the button handlers read them back. OK and
 * cancel write their result to work[0] and then close the panel, which clears the wait state. The
 * edits hold UTF-8 and the script names Shift-JIS, so text is converted each time it passes
 * between them.
 */
#include "engine/text/name_panel.h"

#include "engine/graphics/display.h"
#include "engine/platform/sjis.h"
#include "engine/script/stores.h"
#include "engine/shell/engine.h"
#include "engine/shell/startup.h"

namespace tamrik {
namespace {

constexpr Color kGrey = Rgb(128, 128, 128);
constexpr Color kSilver = Rgb(192, 192, 192);
constexpr const char* kPanel = "NamePanel";
constexpr const char* kFirst = "FirstNameEdit";
constexpr const char* kSecond = "SecondNameEdit";
constexpr const char* kOk = "NameEntryButton";

// Being installed is what holds the scenario, so there is nothing to do each tick; CloseNamePanel
// ends the wait.
void Idle(Engine&) {}

Rect At(int x, int y, int w, int h) {
  return {x, y, x + w, y + h};
}

Control Make(const char* name, ControlKind kind, Rect bounds, const char* caption, Font font) {
  Control c;
  c.name = name;
  c.parent = kPanel;
  c.kind = kind;
  c.bounds = bounds;
  c.caption = caption;
  c.font = font;
  return c;
}

Control NameEdit(const char* name, Rect bounds, int tab) {
  Control c = Make(name, ControlKind::Edit, bounds, "", Font{21, kBlack, true, FontFace::Gothic});
  c.max_bytes = kNameEditBytes;
  c.color = kWhite;
  c.tab_order = tab;
  return c;
}

Control Button(const char* name, Rect bounds, const char* caption, int tab) {
  Control c = Make(name, ControlKind::Button, bounds, caption, Font{13, kBlack, true});
  c.tab_order = tab;
  return c;
}

// A label that sizes itself to its caption, as wide as its text is drawn.
void FitLabel(Engine& e, Control& label) {
  // Without a renderer or a codec the label keeps the bounds it has.
  if (!e.platform.text || !e.platform.codec) return;
  const std::string sjis = e.platform.codec->Utf8ToSjis(label.caption).value_or("");
  const int width = e.platform.text->TextWidth(label.font, sjis);
  label.bounds = At(label.bounds.Left, label.bounds.Top, width, label.bounds.Height());
}

std::string EditSjis(Engine& e, const char* name) {
  // A caption with no Shift-JIS form reads as empty, so StripEdits then blanks that edit and
  // EmptyEdit reports it.
  return e.platform.codec->Utf8ToSjis(e.controls[name].caption).value_or("");
}

void SetEditSjis(Engine& e, const char* name, std::string_view sjis) {
  e.controls[name].caption = e.platform.codec->SjisToUtf8(sjis);
}

// Strips both edits in place; the edits show the stripped names.
void StripEdits(Engine& e) {
  SetEditSjis(e, kFirst, StripName(EditSjis(e, kFirst)));
  SetEditSjis(e, kSecond, StripName(EditSjis(e, kSecond)));
}

// The first empty edit (family name first), or none.
const char* EmptyEdit(Engine& e) {
  if (e.controls[kSecond].caption.empty()) return kSecond;
  if (e.controls[kFirst].caption.empty()) return kFirst;
  return nullptr;
}

}  // namespace

const WaitState IdleProc{"IdleProc", Idle};

std::string StripName(std::string_view sjis) {
  std::string out;
  for (std::size_t i = 0; i < sjis.size();) {
    const auto b = static_cast<std::uint8_t>(sjis[i]);
    if (IsLeadByte(b)) {
      if (i + 1 >= sjis.size()) break;
      const auto trail = static_cast<std::uint8_t>(sjis[i + 1]);
      // 0x81 0x40 is the full-width space. A pair is taken whole, so its trail byte is not tested
      // as a character of its own: 81 40 41 20 loses the pair and the final space and leaves 41.
      if (!(b == 0x81 && trail == 0x40)) out.append(sjis.substr(i, 2));
      i += 2;
    } else {
      if (b > 0x20) out.push_back(static_cast<char>(b));
      ++i;
    }
  }
  return out;
}

void CreateNamePanel(Engine& e) {
  Controls& c = e.controls;
  Control panel;
  panel.name = kPanel;
  panel.kind = ControlKind::Panel;
  panel.bounds = At(0, 0, 401, 112);
  panel.visible = false;
  panel.font = Font{13, kBlack, true};
  c.Add(panel);
  Control prompt = Make("NameLabel", ControlKind::Label, At(48, 8, 0, 19),
                        "あなたの名前を入力して下さい。", Font{19, kBlack, true});
  FitLabel(e, prompt);
  c.Add(prompt);
  c.Add(Make("NameHelpLabel", ControlKind::Label, At(88, 28, 126, 12), "苗字             名前",
             Font{12, kGrey, false}));
  c.Add(NameEdit(kSecond, At(88, 40, 104, 26), 1));
  c.Add(NameEdit(kFirst, At(192, 40, 105, 26), 0));
  c.Add(Button("DefNameButton", At(48, 72, 88, 22), "標準設定", 3));
  c.Add(Button(kOk, At(152, 72, 88, 22), "ＯＫ", 2));
  c.Add(Button("NameCancelButton", At(256, 72, 88, 22), "ｷｬﾝｾﾙ", 4));
  c.Add(Make("MorvaneLabel2", ControlKind::Label, At(144, 96, 248, 11),
             "tamrik — a free engine for this title", Font{11, kSilver, false}));

  c.On(kOk, ControlAction::Click, NameEntryButtonClick);
  c.On("NameCancelButton", ControlAction::Click, NameCancelButtonClick);
  c.On("DefNameButton", ControlAction::Click, DefNameButtonClick);
  // Both edits share one handler, because the next focus depends on which edit is still empty and
  // not on where Enter was pressed.
  c.On(kFirst, ControlAction::Enter, FirstNameEditKeyPress);
  c.On(kSecond, ControlAction::Enter, FirstNameEditKeyPress);
}

void OpenNamePanel(Engine& e, std::string_view prompt_utf8, int first, int second) {
  ShellState& sh = e.shell;
  // There is one wait state slot and closing sets it to null, so opening over another wait would
  // lose that wait.
  if (sh.MainProc) return;
  sh.spf = false;
  sh.MainProc = &IdleProc;
  sh.CGHoldEnable = false;
  e.controls[kFirst].caption.clear();
  e.controls[kSecond].caption.clear();
  ShowSystemCursor(e);
  e.text.firstmcr = first;
  e.text.secondmcr = second;
  Control& panel = e.controls[kPanel];
  Control& label = e.controls["NameLabel"];
  label.caption = std::string(prompt_utf8);
  FitLabel(e, label);
  // Offset is relative, so the current Left is taken off: in the 401 wide panel a label 201 wide
  // at 48 moves by 100 - 48 = 52 to 100. Opening again with the same prompt gives the same place.
  label.bounds =
      label.bounds.Offset((panel.bounds.Width() - label.bounds.Width()) / 2 - label.bounds.Left, 0);
  const int w = panel.bounds.Width();
  const int h = panel.bounds.Height();
  const int left = (e.platform.window->ScreenWidth() - w) / 2;
  // Centred, then 120 lower: on a screen 480 high a panel of 112 starts at 184 + 120 = 304.
  const int top = (e.platform.window->ScreenHeight() - h) / 2 + 120;
  panel.bounds = At(left, top, w, h);
  panel.visible = true;
  e.controls.focus = kSecond;
}

void CloseNamePanel(Engine& e) {
  ShellState& sh = e.shell;
  sh.spf = true;
  sh.MainProc = nullptr;
  sh.CGHoldEnable = true;
  e.controls[kPanel].visible = false;
  e.controls.focus.clear();
  HideSystemCursor(e);
  sh.clk = sh.drg = sh.sft = 0;
  // Hiding the panel uncovers the window, which repaints itself.
  FormPaint(e);
}

void NameEntryButtonClick(Engine& e) {
  // Stripping comes first so that a name made of spaces counts as empty; the panel then stays open
  // with the focus on that edit, and neither mcr nor work[0] is touched.
  StripEdits(e);
  if (const char* empty = EmptyEdit(e)) {
    e.controls.focus = empty;
    return;
  }
  const TextState& t = e.text;
  e.script.mcr[t.firstmcr] = CutTo(EditSjis(e, kFirst), kNameMax);
  e.script.mcr[t.secondmcr] = CutTo(EditSjis(e, kSecond), kNameMax);
  Work(e, 0) = 0;
  CloseNamePanel(e);
}

void NameCancelButtonClick(Engine& e) {
  Work(e, 0) = 1;
  CloseNamePanel(e);
}

void DefNameButtonClick(Engine& e) {
  // This fills the edits and nothing else: the defaults reach mcr when OK is clicked, and cancel
  // still drops them.
  SetEditSjis(e, kFirst, e.script.defmcr[e.text.firstmcr]);
  SetEditSjis(e, kSecond, e.script.defmcr[e.text.secondmcr]);
}

void FirstNameEditKeyPress(Engine& e) {
  StripEdits(e);
  const char* empty = EmptyEdit(e);
  e.controls.focus = empty ? empty : kOk;
}

}  // namespace tamrik
