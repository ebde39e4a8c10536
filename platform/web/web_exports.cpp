// The engine's entry points for the page's script. The page calls them one at a time (a call
// that shows a message box is suspended until the box is answered, and the page starts no
// other call meanwhile); those that can show a box or write a file are called
// asynchronously (a file written is synced to the browser's storage, which suspends the call
// too; called directly, the suspended call would take the answer of the page's next call).
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/graphics/display_layout.h"
#include "engine/input/input_actions.h"
#include "engine/input/modal_pad.h"
#include "engine/save/game_folder.h"
#include "engine/save/slot_format.h"
#include "engine/shell/front_end.h"
#include "engine/shell/options.h"
#include "engine/shell/options_table.h"
#include "engine/shell/tick.h"
#include "platform/web/controls_json.h"
#include "platform/web/web_engine.h"
#include "platform/record/state_dump.h"

namespace {

std::unique_ptr<tamrik::web::WebEngine> g_engine;
std::string g_text;  // the last string handed to the page
bool g_options_asked = false;  // the last tick left the options asked for
// Where the page shows the canvas in the browser's area (web_lay_out), for the pointer.
tamrik::CanvasPlacement g_placement;
constexpr tamrik::Size kCanvas{tamrik::web::kScreenWidth, tamrik::web::kScreenHeight};

tamrik::web::WebEngine& W() { return *g_engine; }

}  // namespace

extern "C" {

// The engine with the player's options (tamrik.ini in the settings folder), in the display
// mode of a platform that scales the whole canvas to the browser's window itself.
EMSCRIPTEN_KEEPALIVE void web_create(int repeating) {
  g_engine = std::make_unique<tamrik::web::WebEngine>(repeating != 0);
  tamrik::EngineOptions options = tamrik::LoadOptions(tamrik::OptionsFile());
  options.display = tamrik::DisplayModeInForce(tamrik::CanvasShown::ScaledWhole, options.display);
  tamrik::ApplyOptions(W().engine, options);
}

// Places the canvas in the browser's shown area of width x height CSS pixels; returns the
// placement's left, top and scale (three doubles), which the page gives its stage.
EMSCRIPTEN_KEEPALIVE const double* web_lay_out(double width, double height) {
  static double placed[3];
  g_placement = tamrik::PlaceCanvas(width, height, kCanvas);
  placed[0] = g_placement.left;
  placed[1] = g_placement.top;
  placed[2] = g_placement.scale;
  return placed;
}

// Runs the start-up sequence; 1 while the game runs, 0 when it ended during start-up.
EMSCRIPTEN_KEEPALIVE int web_start(const char* data_dir, const char* slots_dir) {
  tamrik::StartupOptions options;
  options.exe_folder = slots_dir;
  options.data_dir = std::string(data_dir);
  return W().Start(options) && !W().engine.shell.ended ? 1 : 0;
}

// One tick of the frame timer; 1 while the game runs.
EMSCRIPTEN_KEEPALIVE int web_tick() {
  const tamrik::TickOutcome next = W().Tick();
  if (next.options_changed) tamrik::SaveOptions(tamrik::OptionsFile(), W().engine.options);
  g_options_asked = g_options_asked || next.options_asked;
  return next.ended ? 0 : 1;
}

EMSCRIPTEN_KEEPALIVE int web_ended() { return W().engine.shell.ended ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int web_tick_count() { return static_cast<int>(W().engine.shell.tick); }

// The pointer at (x, y) CSS pixels from the shown area's top-left corner: the engine's
// pointer is on the canvas pixel there (outside the canvas, on its edge).
EMSCRIPTEN_KEEPALIVE void web_pointer(double x, double y) {
  W().cursor.position = tamrik::CanvasPixelAt(g_placement, kCanvas, x, y);
}

// button: 0 left, 1 right, 2 another.
EMSCRIPTEN_KEEPALIVE void web_mouse_down(int button) {
  using tamrik::MouseButton;
  tamrik::FormMouseDown(W().engine, button == 0   ? MouseButton::Left
                                    : button == 1 ? MouseButton::Right
                                                  : MouseButton::Other);
}
EMSCRIPTEN_KEEPALIVE void web_mouse_up() { tamrik::FormMouseUp(W().engine); }

// mods: 1 Shift, 2 Ctrl, 4 Alt.
EMSCRIPTEN_KEEPALIVE void web_key_down(int mods) {
  tamrik::FormKeyDown(W().engine, {(mods & 1) != 0, (mods & 2) != 0, (mods & 4) != 0});
}
EMSCRIPTEN_KEEPALIVE void web_key_up() { tamrik::FormKeyUp(W().engine); }
EMSCRIPTEN_KEEPALIVE void web_wheel(int notches) { tamrik::FormWheel(W().engine, notches); }

// key: the InputKey's value (Enter, Space, Escape, Backspace, Up, Down, Left, Right, PageUp,
// PageDown, A, Tab, BackTab).
EMSCRIPTEN_KEEPALIVE void web_press_key(int key) {
  if (key < 0 || key > static_cast<int>(tamrik::InputKey::BackTab)) return;
  tamrik::Deliver([&] { tamrik::PressKey(W().engine, static_cast<tamrik::InputKey>(key)); });
}

// button: the PadButton's value (A, B, X, Y, Back, Start, LeftShoulder, RightShoulder,
// DpadUp, DpadDown, DpadLeft, DpadRight); down: 1 pressed, 0 released.
EMSCRIPTEN_KEEPALIVE void web_pad_button(int button, int down) {
  if (button < 0 || button > static_cast<int>(tamrik::PadButton::DpadRight)) return;
  const auto b = static_cast<tamrik::PadButton>(button);
  tamrik::Deliver([&] {
    if (down) {
      tamrik::PressPadButton(W().engine, b);
    } else {
      tamrik::ReleasePadButton(W().engine, b);
    }
  });
}

// stick: 0 left, 1 right; each axis from -1 to 1.
EMSCRIPTEN_KEEPALIVE void web_pad_stick(int stick, float x, float y) {
  tamrik::Deliver([&] {
    tamrik::MovePadStick(W().engine, stick == 0 ? tamrik::PadStick::Left : tamrik::PadStick::Right,
                         x, y);
  });
}

// 1 when the pad's options button was pressed since the last call.
EMSCRIPTEN_KEEPALIVE int web_take_options_asked() {
  const bool asked = std::exchange(g_options_asked, false) || tamrik::TakeOptionsAsked(W().engine);
  return asked ? 1 : 0;
}

// The engine's rule for a pad button (the PadButton's value) in a modal box, the page's menu
// and message boxes: the ModalPadAction's value.
EMSCRIPTEN_KEEPALIVE int web_modal_pad_action(int button) {
  if (button < 0 || button > static_cast<int>(tamrik::PadButton::DpadRight)) return 0;
  return static_cast<int>(tamrik::ModalPadActionOf(static_cast<tamrik::PadButton>(button)));
}

// The player acted on a panel control (action: the ControlAction's value).
EMSCRIPTEN_KEEPALIVE int web_act(const char* name, int action, const char* argument) {
  W().control_changes.Forget();
  if (action < 0 || action > static_cast<int>(tamrik::ControlAction::Change)) return 0;
  bool handled = true;  // a control that ended the program was handled
  tamrik::Deliver([&] {
    handled = tamrik::ActOnControl(W().engine, name, static_cast<tamrik::ControlAction>(action),
                                   argument);
  });
  return handled ? 1 : 0;
}

// The game folder among the files of a folder the player picked or dropped, by the installer's
// rule (FindStartupSlotInDrop): paths are the files' paths, one a line; heads the first
// kSlotSignatureSize bytes of each file (zeros past a shorter one). Returns the index of the
// game's start-up slot, or -1.
EMSCRIPTEN_KEEPALIVE int web_find_startup_slot(const char* paths, const std::uint8_t* heads,
                                               int count) {
  std::vector<std::string> all;
  for (std::string_view rest(paths); static_cast<int>(all.size()) < count;) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    all.emplace_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  const auto found = tamrik::FindStartupSlotInDrop(all, [&](std::size_t i) {
    return tamrik::HasSlotSignature(heads + i * tamrik::kSlotSignatureSize,
                                    tamrik::kSlotSignatureSize);
  });
  return found ? static_cast<int>(*found) : -1;
}

// The player moved the focus to a panel control; the model follows it wherever it goes.
EMSCRIPTEN_KEEPALIVE void web_focus(const char* name) {
  if (W().engine.controls.Find(name)) W().engine.controls.focus = name;
}

// The panel controls that changed since the last call, as JSON.
EMSCRIPTEN_KEEPALIVE const char* web_controls_json() {
  g_text = tamrik::web::ControlsJson(W().engine.controls,
                                     W().control_changes.Take(W().engine.controls));
  return g_text.c_str();
}

// Every panel control, as JSON (for tests of the page's elements).
EMSCRIPTEN_KEEPALIVE const char* web_all_controls_json() {
  std::vector<const tamrik::Control*> all;
  for (const tamrik::Control& c : W().engine.controls.All()) all.push_back(&c);
  g_text = tamrik::web::ControlsJson(W().engine.controls, all);
  return g_text.c_str();
}

// The runner's state file for this page's game.
EMSCRIPTEN_KEEPALIVE const char* web_state_json() {
  auto& w = W();
  g_text = tamrik::record::StateJson(tamrik::record::StateView{
      w.engine, w.codec, w.media.FileName(), !w.media.Stopped(), w.engine.options.music_volume,
      w.cursor.Visible(), w.dialogs, w.window});
  return g_text.c_str();
}

// The part of the window canvas not yet shown, as RGBA bytes for the page's canvas: rect gets
// left, top, right, bottom (or the whole canvas when all is set); returns the pixels, or
// null when nothing changed.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* web_take_frame(int all, int* rect) {
  static std::vector<std::uint8_t> rgba;
  tamrik::Region& r = W().window.invalidated;
  const tamrik::Surface& screen = W().engine.gfx.screen;
  tamrik::Rect b = all ? screen.Bounds() : r.Bounds();
  r.Clear();
  b.Left = std::max(b.Left, 0);
  b.Top = std::max(b.Top, 0);
  b.Right = std::min(b.Right, screen.Width());
  b.Bottom = std::min(b.Bottom, screen.Height());
  if (b.Right <= b.Left || b.Bottom <= b.Top) return nullptr;
  rgba.resize(static_cast<std::size_t>(b.Width()) * b.Height() * 4);
  std::uint8_t* out = rgba.data();
  for (int y = b.Top; y < b.Bottom; ++y) {
    const std::uint32_t* row = screen.Row(y) + b.Left;
    for (int x = 0; x < b.Width(); ++x) {
      const std::uint32_t p = row[x];
      *out++ = static_cast<std::uint8_t>(p >> 16);
      *out++ = static_cast<std::uint8_t>(p >> 8);
      *out++ = static_cast<std::uint8_t>(p);
      *out++ = 255;
    }
  }
  rect[0] = b.Left;
  rect[1] = b.Top;
  rect[2] = b.Right;
  rect[3] = b.Bottom;
  return rgba.data();
}

// The front surface (640 x 480) for screenshots; null once the program freed it.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* web_front() {
  const tamrik::Surface& s = W().engine.gfx.IMG;
  return s.IsEmpty() ? nullptr : s.Data();  // const: reading marks nothing
}

// The music volume in percent, kept in the options file (web_set_volume writes it: an
// asynchronous call).
EMSCRIPTEN_KEEPALIVE int web_volume() { return W().engine.options.music_volume; }
EMSCRIPTEN_KEEPALIVE void web_set_volume(int percent) {
  tamrik::EngineOptions options = W().engine.options;
  const tamrik::OptionSpec& volume = tamrik::OptionSpecOf("MusicVolume");
  options.music_volume = std::clamp(percent, volume.min, volume.max);
  tamrik::ApplyOptions(W().engine, options);
  tamrik::SaveOptions(tamrik::OptionsFile(), options);
}

}  // extern "C"
