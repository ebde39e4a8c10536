#include "engine/shell/startup.h"

#include "engine/graphics/cursor.h"
#include "engine/graphics/display.h"
#include "engine/music/music.h"
#include "engine/platform/files.h"
#include "engine/platform/memory.h"
#include "engine/platform/profile.h"
#include "engine/save/slots.h"
#include "engine/script/image.h"
#include "engine/shell/engine.h"
#include "engine/shell/paths.h"
#include "engine/text/names.h"

namespace tamrik {
namespace {

constexpr std::string_view kQuitQuestion = "本当に終了するよ？";

// Ends start-up early: the program stops with the exit code and no window is shown.
bool Refuse(Engine& e, int exit_code) {
  e.shell.ended = true;
  e.shell.exit_code = exit_code;
  e.platform.window->Quit(exit_code);
  return false;
}

bool LoadStartupPictures(Engine& e) {
  GraphicsState& g = e.gfx;
  const struct {
    Surface* surface;
    const char* file;
  } pictures[] = {{&g.TMP, "KURO.BMP"}, {&g.CLS, "MESH.BMP"}, {&g.SP0, "_CGBK.BMP"},
                  {&g.MS0, "_CGBK.BMP"}, {&g.SP1, "CHU.BMP"},  {&g.IMG, "KURO.BMP"},
                  {&g.BMP, "KURO.BMP"}};
  for (const auto& p : pictures) {
    if (!LoadPictureOrReport(e, *p.surface, DataFile(e, BMPDIR, p.file))) return false;
  }
  return true;
}

}  // namespace

bool FormCreate(Engine& e, const StartupOptions& options) {
  KeepFreedFramesInHeap();
  ShellState& sh = e.shell;
  // 1-3: the two folders; without a data folder the program refuses to run.
  sh.ExePath = options.exe_folder;
  sh.DatPath = options.data_dir ? *options.data_dir
                                : ReadProfileString(SettingsFolder() + std::string(kSettingsFile),
                                                    kSettingsSection, "DatPath", "x", 255);
  if (sh.DatPath == "x") {
    e.platform.dialogs->Show(DialogKind::Error, "正しく起動してください。", {DialogButton::OK});
    return Refuse(e, 0);
  }
  LoadTitleNames(e);
  try {
    // 4-5: the surfaces (palettes need no selection on a true-colour display).
    if (!LoadStartupPictures(e)) return Refuse(e, 1);
    // 6-7: which sound sources work; the probe sound is not repeated.
    ProbeSoundSources(e);
    e.music.bgmloop = false;
    // 8-9: the first scenario, then the start-up slot's data, names and settings.
    LoadScenario(e, "INIT");
    LoadSlot(e, 0);
    // 10-11: the window covers the screen; the first frames show at 100 % (the fit modes
    // fill the screen from the first frame).
    InitScreen(e);
    PlaceDisp(e, {e.gfx.IMG.Width(), e.gfx.IMG.Height()});
    UpdateResoSpinEnabled(e);
    // 12-13: the canvas font and the message box.
    e.gfx.BMP.font = Font{};
    e.gfx.BMP.font.height = 16;
    BoxRec& msg = e.text.msg;
    if (!LoadPictureOrReport(e, msg.box, DataFile(e, BMPDIR, "WK00.BMP"))) return Refuse(e, 1);
    msg.bpx = 6;
    msg.bpy = 374;
    msg.BoxRect = {msg.bpx, msg.bpy, msg.bpx + msg.box.Width(), msg.bpy + msg.box.Height()};
    msg.wpx = 40;
    msg.wpy = 380;
    msg.wdx = 560;
    msg.wdy = 93;
    msg.csx = msg.csy = 0;
    msg.fdx = (16 + 1) / 2;
    msg.fdy = 16 + 3;
    msg.spd = 96;
    msg.pri = 0;
    // 14-16: the sprite cursor replaces the system one, and the ticks begin.
    HideSystemCursor(e);
    sh.MainProc = nullptr;
    FormPaint(e);
  } catch (const ShutdownSignal&) {
    return false;
  }
  sh.started = true;
  return true;
}

void Shutdown(Engine& e) {
  e.shell.ended = true;
  e.shell.exit_code = 0;
  // The platform learns of the end while the last frame still exists.
  e.platform.window->Quit(0);
  GraphicsState& g = e.gfx;
  for (Surface* s : {&g.IMG, &g.BMP, &g.TMP, &g.CLS, &g.SP0, &g.MS0, &g.SP1}) s->Release();
  e.text.msg.box.Release();
  throw ShutdownSignal{};
}

void ShowSystemCursor(Engine& e) {
  while (e.platform.cursor->ShowCursor(true) < 0) {
  }
}

void HideSystemCursor(Engine& e) {
  while (e.platform.cursor->ShowCursor(false) >= 0) {
  }
}

bool FormCloseQuery(Engine& e) {
  ShowSystemCursor(e);
  e.shell.spf = false;
  const DialogButton answer = e.platform.dialogs->Show(
      DialogKind::Confirmation, kQuitQuestion, {DialogButton::OK, DialogButton::Cancel});
  if (answer == DialogButton::OK) Shutdown(e);
  const Control* config = e.controls.Find("ConfigPanel");
  if (!config || !config->visible) HideSystemCursor(e);
  e.shell.spf = true;
  return false;
}

void EndButtonClick(Engine& e) {
  const DialogButton answer = e.platform.dialogs->Show(
      DialogKind::Confirmation, kQuitQuestion, {DialogButton::OK, DialogButton::Cancel});
  if (answer == DialogButton::OK) Shutdown(e);
}

}  // namespace tamrik
