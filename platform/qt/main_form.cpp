#include "platform/qt/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QTime>
#include <QWheelEvent>
#include <QWindow>
#include <optional>
#include <utility>

#include "engine/graphics/display.h"
#include "engine/input/input_actions.h"
#include "engine/shell/engine.h"
#include "engine/shell/startup.h"
#include "engine/shell/tick.h"
#include "platform/qt/lost_window_watch.h"
#include "platform/qt/options_dialog.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_geometry.h"
#include "platform/qt/screenshot.h"

namespace tamrik::qt {

MainForm::MainForm(const WindowMode& mode) : mode_(mode) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // The canvas takes the client area's size before the window first shows.
  smallest_ = SmallestClientNow();
  client_size_ = mode_.windowed && DesktopWindowFitsNow()
                     ? DesktopPlace(QSize(mode_.width, mode_.height), std::nullopt).size()
                     : screen()->size();
  resize(client_size_);
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(kTickMilliseconds);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  qApp->installEventFilter(this);
  lost_watch_ = std::make_unique<LostWindowWatch>(*this, [this] { WindowLost(); });
}

MainForm::~MainForm() = default;

// The window manager destroyed the window without asking: the program ends as a close that
// the player confirmed does, through the engine's normal shutdown.
void MainForm::WindowLost() {
  timer_.stop();
  if (engine_ && !engine_->shell.ended) {
    Deliver([this] { Shutdown(*engine_); });
  }
  QApplication::exit(engine_ ? engine_->shell.exit_code : 0);
}

void MainForm::Attach(Engine& engine) {
  engine_ = &engine;
  views_ = std::make_unique<PanelViews>(engine, this);
}

int MainForm::ScreenWidth() const {
  return client_size_.width();
}
int MainForm::ScreenHeight() const {
  return client_size_.height();
}

void MainForm::ShowInMode() {
  if (mode_.windowed) {
    ShowWindowed();
  } else {
    ShowFullScreen();
  }
  KeepDialogAbove();
}

// A new native window (the frame flag changed) shows above every other window; the modal
// dialog open over it (the options dialog that switched the mode) becomes its transient
// window again and is raised, so the window manager keeps it above the game.
void MainForm::KeepDialogAbove() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || modal == this || !modal->isVisible()) return;
  if (QWindow* dialog = modal->windowHandle()) dialog->setTransientParent(windowHandle());
  modal->raise();
  modal->activateWindow();
}

void MainForm::ToggleWindowMode() {
  if (mode_.windowed) {
    windowed_at_ = geometry().topLeft();
    mode_.width = width();
    mode_.height = height();
  }
  mode_.windowed = !mode_.windowed;
  ShowInMode();
}

// The window keeps its native window and its flags in both modes: the full-screen state
// alone takes the frame away (a window manager draws none around a full-screen window).
// Hiding the window to change its flags would race the window manager, which may still
// apply the state of the window it saw unmapped to the one mapped again.
void MainForm::ShowWindowed() {
  smallest_ = SmallestClientNow();
  if (!DesktopWindowFitsNow()) {
    StayFullScreen();
    return;
  }
  setWindowState(Qt::WindowNoState);
  mode_checks_ = kModeChecks;
  setMinimumSize(smallest_);
  setGeometry(DesktopPlace(QSize(mode_.width, mode_.height), windowed_at_));
  show();
}

// The screen's work area cannot hold a desktop window that shows the whole picture and
// every panel inside its frame (a handheld's 640 x 480, a large scale on a small screen):
// the game plays full screen, and the player is told why once the current event is done.
void MainForm::StayFullScreen() {
  mode_.windowed = false;
  ShowFullScreen();
  KeepOptions();
  if (options_dialog_) options_dialog_->ShowWindowMode(false);
  if (std::exchange(screen_notice_due_, true)) return;
  QTimer::singleShot(0, this, [this] {
    // The game stands still while the notice is open, and the pads answer it.
    const bool running = timer_.isActive();
    timer_.stop();
    QWidget* above = QApplication::activeModalWidget();
    QtDialogs notice(above ? above : this);
    notice.SetPadPresses([this] { return pads_.TakePressesForBox(); });
    notice.Show(DialogKind::Information,
                QCoreApplication::translate("MainForm",
                                            "This screen is too small for a desktop window that "
                                            "shows the whole picture, so the game stays in full "
                                            "screen.")
                    .toStdString(),
                {DialogButton::OK});
    screen_notice_due_ = false;
    if (running && engine_ && !engine_->shell.ended) timer_.start();
  });
}

bool MainForm::DesktopWindowFitsNow() const {
  return DesktopWindowFits(ToRect(screen()->availableGeometry()), ToFrame(frame_),
                           ToSize(smallest_));
}

QRect MainForm::DesktopPlace(QSize wanted, std::optional<QPoint> top_left) const {
  std::optional<Point> at;
  if (top_left) at = Point{top_left->x(), top_left->y()};
  return ToQRect(PlaceDesktopWindow(ToRect(screen()->availableGeometry()), ToFrame(frame_),
                                    ToSize(wanted), ToSize(smallest_), at));
}

void MainForm::ShowFullScreen() {
  setMinimumSize(0, 0);
  mode_checks_ = kModeChecks;
  setGeometry(screen()->geometry());
  showFullScreen();
}

// The window manager may still apply what was asked of the window before a switch: a size
// of the desktop window after the switch to full screen (a borderless window of that size,
// seen right after a resize), or the full-screen state after the switch back. While the
// window is not in the mode chosen, it is asked for it again, a bounded number of times so
// that a window manager that insists is not fought for ever.
void MainForm::HoldWindowMode() {
  if (!isVisible() || mode_checks_ <= 0) return;
  const QRect whole = screen()->geometry();
  if (mode_.windowed ? !isFullScreen() : geometry() == whole && isFullScreen()) return;
  --mode_checks_;
  QTimer::singleShot(0, this, [this, whole] {
    if (mode_.windowed) {
      if (!isFullScreen()) return;
      setWindowState(Qt::WindowNoState);
      setGeometry(DesktopPlace(QSize(mode_.width, mode_.height), windowed_at_));
    } else if (geometry() != whole || !isFullScreen()) {
      setWindowState(windowState() | Qt::WindowFullScreen);
      setGeometry(whole);
    }
  });
}

void MainForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) HoldWindowMode();
}

QSize MainForm::SmallestClientNow() const {
  if (!engine_) return SmallestClient(QSize());  // no picture sized yet
  return SmallestClient(QSize(engine_->gfx.Disp.Width, engine_->gfx.Disp.Height),
                        engine_->options.display);
}

void MainForm::FitWindowToScreen(bool keep_centre) {
  if (!mode_.windowed || isFullScreen() || !isVisible()) return;
  if (!DesktopWindowFitsNow()) {
    StayFullScreen();
    return;
  }
  const QRect before = geometry();
  const QSize size = DesktopPlace(before.size(), before.topLeft()).size();
  // A larger scale grows the window about its centre (the smallest size in force
  // may already have grown it from its top-left corner).
  const QPoint top_left = keep_centre
                              ? before.topLeft() + QPoint((before.width() - size.width()) / 2,
                                                          (before.height() - size.height()) / 2)
                              : before.topLeft();
  setMinimumSize(smallest_);
  const QRect place = DesktopPlace(size, top_left);
  if (place != geometry()) setGeometry(place);
}

// The window manager's frame is known once the framed window shows; a window placed with
// the usual frame moves back inside the work area when the real one differs.
void MainForm::LearnFrame() {
  if (!mode_.windowed || isFullScreen() || !isVisible()) return;
  const QRect outer = frameGeometry();
  const QRect inner = geometry();
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  if (frame == frame_ || frame.isNull()) return;
  frame_ = frame;
  FitWindowToScreen();
}

void MainForm::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  LearnFrame();
  HoldWindowMode();
}

void MainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LearnFrame();
  // A size given from outside (another program, the window manager) that takes the frame
  // out of the work area is brought back inside it.
  if (!screen()->availableGeometry().contains(geometry().marginsAdded(frame_))) FitWindowToScreen();
  HoldWindowMode();
  if (event->size() == client_size_) return;
  client_size_ = event->size();
  if (mode_.windowed && !isFullScreen()) {
    mode_.width = client_size_.width();
    mode_.height = client_size_.height();
  }
  if (engine_ && !engine_->shell.ended) {
    ScreenResized(*engine_);
    if (views_) views_->Sync();
  }
}

void MainForm::TakeScreenshot() {
  if (!engine_) return;
  // Between ticks the front surface holds the last presented frame without the cursor.
  const std::string path = ScreenshotPath(PicturesFolder(), QDateTime::currentDateTime());
  SavePng(engine_->gfx.IMG, path);
}

void MainForm::ShowOptions() {
  if (!engine_ || engine_->shell.ended) return;
  const EngineOptions options = WithWindowMode(engine_->options, mode_);
  // The game stands still while the player chooses.
  timer_.stop();
  OptionsDialog dialog(
      options, engine_->reading.paused, [this](const EngineOptions& o) { ApplyPlayerOptions(o); },
      this);
  dialog.ReadPads([this] { return pads_.TakePressesForBox(); });
  options_dialog_ = &dialog;
  dialog.exec();
  options_dialog_ = nullptr;
  if (!engine_->shell.ended) timer_.start();
  activateWindow();
  setFocus();
}

void MainForm::ApplyPlayerOptions(EngineOptions options) {
  if (options.windowed != mode_.windowed) ToggleWindowMode();
  ApplyOptions(*engine_, WithWindowMode(options, mode_));
  KeepOptions();
  if (views_) views_->Sync();
}

void MainForm::KeepOptions() {
  if (engine_) SaveOptions(OptionsFile(), WithWindowMode(engine_->options, mode_));
}

void MainForm::Invalidate(const Rect& rect) {
  update(ToQRect(rect));
}

void MainForm::Quit(int exit_code) {
  QApplication::exit(exit_code);
}

int MainForm::ShowCursor(bool show) {
  const int count = cursor_count_.Change(show);
  setCursor(cursor_count_.Visible() ? Qt::ArrowCursor : Qt::BlankCursor);
  return count;
}

Point MainForm::Position() const {
  const QPoint p = mapFromGlobal(pointer_known_ ? pointer_.toPoint() : QCursor::pos());
  return {p.x(), p.y()};
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Leave && watched == this) {
    // Outside the window no events come: ask where the pointer is until it is back.
    pointer_known_ = false;
  } else if ((type == QEvent::Enter || type == QEvent::MouseMove ||
              type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
             event->isSinglePointEvent()) {
    pointer_ = static_cast<QSinglePointEvent*>(event)->globalPosition();
    pointer_known_ = true;
  }
  return QWidget::eventFilter(watched, event);
}

void MainForm::paintEvent(QPaintEvent* event) {
  if (!engine_) return;
  const Surface& screen = engine_->gfx.screen;
  const QImage image(reinterpret_cast<const uchar*>(screen.Data()), screen.Width(), screen.Height(),
                     screen.Width() * 4, QImage::Format_RGB32);
  QPainter painter(this);
  painter.drawImage(event->rect(), image, event->rect());
}

void MainForm::EndIfShutDown() {
  if (engine_ && engine_->shell.ended) {
    timer_.stop();
    QApplication::exit(engine_->shell.exit_code);
  }
}

void MainForm::Tick() {
  if (!engine_) return;
  // While the engine's tick shows a message box, the box reads the pads itself.
  if (!engine_->shell.in_tick) pads_.Poll(*engine_);
  EndIfShutDown();
  if (engine_->shell.ended) return;
  const TickOutcome next = RunTick(*engine_);
  // The auto-advance key changed the player's choice: it is kept at once.
  if (next.options_changed) KeepOptions();
  if (next.options_asked) ShowOptions();
  EndIfShutDown();
  if (engine_->shell.ended) return;
  if (views_) views_->Sync();
  // A larger scale makes the desktop window at least as large as the picture.
  if (mode_.windowed && SmallestClientNow() != smallest_) {
    smallest_ = SmallestClientNow();
    FitWindowToScreen(true);
  }
}

void MainForm::mousePressEvent(QMouseEvent* event) {
  if (!engine_) return;
  const MouseButton b = event->button() == Qt::LeftButton    ? MouseButton::Left
                        : event->button() == Qt::RightButton ? MouseButton::Right
                                                             : MouseButton::Other;
  FormMouseDown(*engine_, b);
}

void MainForm::mouseReleaseEvent(QMouseEvent*) {
  if (engine_) FormMouseUp(*engine_);
}

static Modifiers ToModifiers(Qt::KeyboardModifiers m) {
  return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
          m.testFlag(Qt::AltModifier)};
}

// The keys the input layer knows, pressed alone (Shift+Tab too); the auto-advance key does
// not repeat.
static std::optional<InputKey> InputKeyOf(const QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Backtab ||
      (event->key() == Qt::Key_Tab && mods == Qt::ShiftModifier)) {
    return mods == Qt::ShiftModifier ? std::optional(InputKey::BackTab) : std::nullopt;
  }
  if (mods != Qt::NoModifier) return std::nullopt;
  switch (event->key()) {
    case Qt::Key_Tab:
      return InputKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return InputKey::Enter;
    case Qt::Key_Space:
      return InputKey::Space;
    case Qt::Key_Escape:
      return InputKey::Escape;
    case Qt::Key_Backspace:
      return InputKey::Backspace;
    case Qt::Key_Up:
      return InputKey::Up;
    case Qt::Key_Down:
      return InputKey::Down;
    case Qt::Key_Left:
      return InputKey::Left;
    case Qt::Key_Right:
      return InputKey::Right;
    case Qt::Key_PageUp:
      return InputKey::PageUp;
    case Qt::Key_PageDown:
      return InputKey::PageDown;
    case Qt::Key_A:
      if (event->isAutoRepeat()) return std::nullopt;
      return InputKey::A;
    default:
      return std::nullopt;
  }
}

static bool IsModeToggle(const QKeyEvent* event) {
  return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
         (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

void MainForm::keyPressEvent(QKeyEvent* event) {
  // The desktop's own keys never reach the game.
  if (IsModeToggle(event)) {
    if (!event->isAutoRepeat()) {
      ToggleWindowMode();
      KeepOptions();
    }
    return;
  }
  if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
    if (!event->isAutoRepeat()) TakeScreenshot();
    return;
  }
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    if (!event->isAutoRepeat()) ShowOptions();
    return;
  }
  if (!engine_) return;
  FormKeyDown(*engine_, ToModifiers(event->modifiers()));
  if (const auto key = InputKeyOf(event)) {
    Deliver([&] { PressKey(*engine_, *key); });
    EndIfShutDown();
    // The panel's focus shows where the key put it at once.
    if (views_ && !engine_->shell.ended) views_->Sync();
  }
}

// Tab and Shift+Tab go to the input layer as the other keys do: Qt's own focus chain never
// moves the focus of the window (the panels' controls hand their keys to it).
bool MainForm::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(event);
}

void MainForm::wheelEvent(QWheelEvent* event) {
  if (!engine_) return;
  wheel_remainder_ += event->angleDelta().y();
  const int notches = wheel_remainder_ / 120;
  wheel_remainder_ -= notches * 120;
  if (notches != 0) FormWheel(*engine_, notches);
}

void MainForm::keyReleaseEvent(QKeyEvent* event) {
  if (IsModeToggle(event) || event->key() == Qt::Key_F12 || event->key() == Qt::Key_F1) return;
  if (engine_) FormKeyUp(*engine_);
}

void MainForm::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (!engine_) return;
  Deliver([this] { FormCloseQuery(*engine_); });
  EndIfShutDown();
}

std::uint32_t RealClock::MillisecondsOfDay() const {
  return static_cast<std::uint32_t>(QTime::currentTime().msecsSinceStartOfDay());
}

}  // namespace tamrik::qt
