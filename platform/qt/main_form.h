// platform/qt: the desktop's window and widgets: the main window, the panels' views, message
// boxes, the options dialog, text drawn by Qt, screenshots and translations.
//
// The engine's main window: a full-screen window without a frame (or, at the player's
// choice, a desktop window whose client area takes the screen's part) whose canvas is the
// core's screen surface. It runs the 20 ms tick, forwards mouse and keys, keeps the system
// cursor's display count, switches modes with Alt+Enter and takes screenshots with F12.
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

#include "engine/platform/platform.h"
#include "engine/shell/front_end.h"
#include "engine/shell/options.h"
#include "platform/qt/panel_views.h"
#include "platform/qt/window_mode.h"
#include "platform/sdl_input/sdl_pads.h"

namespace tamrik {
struct Engine;
}

namespace tamrik::qt {

class LostWindowWatch;
class OptionsDialog;

class MainForm final : public QWidget, public Window, public SystemCursor {
 public:
  // mode: the window's part of the player's options (by default as the options file has it).
  explicit MainForm(const WindowMode& mode = LoadWindowMode());
  ~MainForm() override;

  void Attach(Engine& engine);  // after the engine's start-up
  void StartTimer() { timer_.start(); }
  // The pad buttons pressed while a message box is open inside the engine's tick.
  std::vector<PadButton> TakePadPressesForBox() { return pads_.TakePressesForBox(); }
  // Shows the window in the remembered mode.
  void ShowInMode();

  // Window
  int ScreenWidth() const override;
  int ScreenHeight() const override;
  void Invalidate(const Rect& rect) override;
  void Quit(int exit_code) override;
  // SystemCursor
  int ShowCursor(bool show) override;
  Point Position() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Tick();
  void EndIfShutDown();
  void WindowLost();
  void ToggleWindowMode();
  void ShowWindowed();
  void ShowFullScreen();
  void StayFullScreen();
  // The desktop window: its smallest client area follows the picture's scale, and its frame
  // is kept inside the screen's work area.
  QSize SmallestClientNow() const;
  // Whether the work area holds the desktop window with the smallest client area in force.
  bool DesktopWindowFitsNow() const;
  // The desktop window's client rectangle for a size and a client position wanted.
  QRect DesktopPlace(QSize wanted, std::optional<QPoint> top_left) const;
  // Keeps the frame inside the work area and the client area at least the smallest; with
  // keep_centre (a new scale) the window stays centred where it was.
  void FitWindowToScreen(bool keep_centre = false);
  void KeepDialogAbove();
  void HoldWindowMode();
  void LearnFrame();
  void TakeScreenshot();
  void ShowOptions();
  // The options dialog changed an option: it applies at once and is kept in the file.
  void ApplyPlayerOptions(EngineOptions options);
  // Writes the engine's options with the window's mode and size into the options file (one
  // write for each change).
  void KeepOptions();

  Engine* engine_ = nullptr;
  std::unique_ptr<PanelViews> views_;
  std::unique_ptr<LostWindowWatch> lost_watch_;
  QTimer timer_;
  sdl::Pads pads_;  // gamepads, read at each tick
  CursorShowCount cursor_count_;
  QSize client_size_;
  // Where the pointer is, from the mouse events of the application's widgets; asking the
  // display server on every tick would cost a round trip.
  QPointF pointer_;
  bool pointer_known_ = false;
  WindowMode mode_;
  int wheel_remainder_ = 0;            // eighths of a degree not yet a whole notch
  std::optional<QPoint> windowed_at_;  // client position of the desktop window, once it had one
  QMargins frame_{4, 28, 4, 4};        // the window manager's frame; a usual one until it tells
  QSize smallest_;                     // the smallest client area in force
  // How many more times the window is asked again for the mode chosen (HoldWindowMode).
  static constexpr int kModeChecks = 8;
  int mode_checks_ = 0;
  bool screen_notice_due_ = false;  // the notice that the screen is too small is posted or open
  OptionsDialog* options_dialog_ = nullptr;  // while the options dialog is open
};

class RealClock final : public Clock {
 public:
  std::uint32_t MillisecondsOfDay() const override;
};

}  // namespace tamrik::qt
