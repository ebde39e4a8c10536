#include "engine/save/save_panel.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/graphics/display.h"
#include "engine/platform/files.h"
#include "engine/save/config_panel.h"
#include "engine/save/slots.h"
#include "engine/shell/engine.h"
#include "engine/shell/startup.h"
#include "engine/text/name_panel.h"

namespace tamrik {
namespace {

constexpr std::string_view kEmptyLine = "－－月－－日　　　　～空き部屋～";
constexpr std::string_view kNoDate = "--/--/-- --:--:--";
constexpr std::string_view kNoSelection = "ファイルが選択されていないよ。";
constexpr std::string_view kOverwrite = "重ね書きするよ？";
constexpr std::string_view kNobody = "誰もいないよ。";
constexpr std::string_view kSaveFailed = "セーブできなかったよ。";
constexpr std::string_view kWideDigits[] = {"０", "１", "２", "３", "４",
                                            "５", "６", "７", "８", "９"};
constexpr int kPlayerSlots = 6;

Control Make(const char* name, const char* parent, ControlKind kind, Rect bounds, int tab) {
  Control c;
  c.name = name;
  c.parent = parent;
  c.kind = kind;
  c.bounds = bounds;
  c.font.height = 13;
  c.tab_order = tab;
  return c;
}

Rect At(int x, int y, int w, int h) {
  return {x, y, x + w, y + h};
}

std::string Utf8(Engine& e, std::string_view sjis) {
  return e.platform.codec->SjisToUtf8(sjis);
}

}  // namespace

void CreateSavePanel(Engine& e) {
  Controls& c = e.controls;
  Control panel = Make("SavePanel", "", ControlKind::Panel, At(0, 0, 593, 121), 0);
  panel.visible = false;
  c.Add(panel);
  Control list = Make("SaveList", "SavePanel", ControlKind::ListBox, At(8, 8, 473, 94), 0);
  list.font = Font{15, kBlack, false, FontFace::Gothic};
  c.Add(list);
  c.Add(Make("SaveButton", "SavePanel", ControlKind::Button, At(488, 8, 88, 22), 1));
  c.Add(Make("SaveCancelButton", "SavePanel", ControlKind::Button, At(488, 40, 88, 22), 2));
  Control notice = Make("MorvaneLabel3", "SavePanel", ControlKind::Label, At(336, 104, 248, 11), 3);
  notice.caption = kRightsNotice;
  notice.font = Font{11, kSilver, false, FontFace::Gothic};
  c.Add(notice);

  c.On("SaveList", ControlAction::DblClick, SaveButtonClick);
  c.On("SaveButton", ControlAction::Click, SaveButtonClick);
  c.On("SaveCancelButton", ControlAction::Click, SaveCancelButtonClick);
}

std::string WideNumber(int v) {
  const int n = v % 100;
  return std::string(v < 10 ? std::string_view("　") : kWideDigits[n / 10]) +
         std::string(kWideDigits[n % 10]);
}

std::string PadName(std::string_view s, std::size_t w) {
  return s.size() < w ? std::string(w - s.size(), ' ') + std::string(s) : std::string(s);
}

// A file time as system time. libc++ (the browser build's library) counts file times from
// the system clock's epoch and has no file_clock::to_sys.
std::chrono::system_clock::time_point SystemTime(std::filesystem::file_time_type stamp) {
#if defined(_LIBCPP_VERSION)
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(stamp.time_since_epoch()));
#else
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(stamp));
#endif
}

std::string FileDateText(const std::string& path) {
  std::error_code ec;
  const auto stamp = std::filesystem::last_write_time(ResolvePath(path), ec);
  if (ec) return std::string(kNoDate);
  const std::time_t t = std::chrono::system_clock::to_time_t(SystemTime(stamp));
  std::tm local{};
#ifdef _WIN32
  if (localtime_s(&local, &t) != 0) return std::string(kNoDate);
#else
  if (!localtime_r(&t, &local)) return std::string(kNoDate);
#endif
  // Two-digit years, as the placeholder "--/--/-- --:--:--" and the apostrophe before the
  // date have it; the line then fits the list's width whole.
  char text[32];
  if (std::strftime(text, sizeof text, "%y/%m/%d %H:%M:%S", &local) == 0) {
    return std::string(kNoDate);
  }
  return text;
}

std::string SlotLine(Engine& e, const SlotFile& slot, const std::string& path) {
  const auto& mcr = e.script.mcr;
  // A file without the signature gives only its data on a load; the names stay the live ones.
  const bool named = slot.HasSignature();
  const std::string first = named ? SlotName(slot, kSlotNameFields[1].first, mcr) : mcr[0];
  const std::string second = named ? SlotName(slot, kSlotNameFields[3].first, mcr) : mcr[1];
  const int month = slot.work[e.save.monthvar & 0xFF] & 0xFF;
  const int day = slot.work[e.save.dayvar & 0xFF] & 0xFF;
  return WideNumber(month) + "月" + WideNumber(day) + "日『" + Utf8(e, PadName(first, 8)) + "と" +
         Utf8(e, PadName(second, 8)) + "のTAMRIK』 '" + FileDateText(path);
}

void OpenSavePanel(Engine& e) {
  Control& list = e.controls["SaveList"];
  list.items.clear();
  list.item_index = -1;
  // The parking copy of the live state, as the game has always left it on disk (this also
  // marks the live state used: work[0] = 0). The slots are read straight from their files,
  // so listing them passes none of them through the live game.
  const SlotFile parked = LiveSlot(e);
  WriteFileAtomically(SlotFileName(e, kParkingSlot), parked.Encode());
  for (int i = 1; i <= kPlayerSlots; ++i) {
    const std::string path = SlotFileName(e, static_cast<std::uint8_t>(i));
    const auto slot = ReadSlotFile(path);
    const bool used = slot && slot->Used();
    e.save.slotused[i - 1] = used;
    list.items.push_back(used ? SlotLine(e, *slot, path) : std::string(kEmptyLine));
  }
  // The listing ends as loading the parked copy back leaves the game: its settings in force
  // again (the cursor sprite of MouseSpin reloaded, the text speed from SpeedSpin), the
  // names as their fields hold them, and the input forgotten. The copy comes from memory, so
  // a parking file that could not be written never brings back an older game.
  TakeSlotContent(e, parked);

  ShellState& sh = e.shell;
  sh.clk = sh.drg = sh.sft = 0;
  sh.spf = false;
  sh.MainProc = &IdleProc;
  sh.CGHoldEnable = false;
  ShowSystemCursor(e);

  Control& panel = e.controls["SavePanel"];
  panel.visible = false;
  const int w = panel.bounds.Width();
  const int h = panel.bounds.Height();
  const int left = (e.platform.window->ScreenWidth() - w) / 2;
  const int top = (e.platform.window->ScreenHeight() - h) / 2 + 120;
  panel.bounds = At(left, top, w, h);
  e.controls["SaveButton"].caption = e.save.savemode ? "セーブ" : "ロード";
  e.controls["SaveCancelButton"].caption = e.save.savemode ? "閉じる" : "ｷｬﾝｾﾙ";
  panel.visible = true;
  e.controls.focus = "SaveList";
}

void CloseSavePanel(Engine& e) {
  ShellState& sh = e.shell;
  sh.spf = true;
  sh.MainProc = nullptr;
  sh.CGHoldEnable = true;
  Control& panel = e.controls["SavePanel"];
  const bool was_visible = panel.visible;
  panel.visible = false;
  HideSystemCursor(e);
  sh.clk = sh.drg = sh.sft = 0;
  // Hiding the panel uncovers the window, which repaints itself.
  if (was_visible) FormPaint(e);
}

void SaveButtonClick(Engine& e) {
  Dialogs& dialogs = *e.platform.dialogs;
  const int slot = e.controls["SaveList"].item_index + 1;
  if (slot < 1 || slot > kPlayerSlots) {
    dialogs.Show(DialogKind::Information, kNoSelection, {DialogButton::OK});
    return;
  }
  const bool used = e.save.slotused[slot - 1];
  if (e.save.savemode) {
    if (used && dialogs.Show(DialogKind::Confirmation, kOverwrite,
                             {DialogButton::OK, DialogButton::Cancel}) != DialogButton::OK) {
      return;
    }
    if (!SaveSlot(e, static_cast<std::uint8_t>(slot))) {
      dialogs.Show(DialogKind::Error, kSaveFailed, {DialogButton::OK});
    }
    OpenSavePanel(e);
  } else if (used) {
    LoadSlot(e, static_cast<std::uint8_t>(slot));
  } else {
    dialogs.Show(DialogKind::Confirmation, kNobody, {DialogButton::OK});
  }
}

void SaveCancelButtonClick(Engine& e) {
  e.script.work[0] = 1;
  CloseSavePanel(e);
}

}  // namespace tamrik
