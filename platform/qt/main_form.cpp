#include "platform/qt/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTime>

#include "engine/shell/engine.h"
#include "engine/shell/startup.h"
#include "engine/shell/tick.h"

namespace tamrik::qt {

MainForm::MainForm() {
  setWindowFlag(Qt::FramelessWindowHint);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  screen_size_ = QGuiApplication::primaryScreen()->size();
  setGeometry(0, 0, screen_size_.width(), screen_size_.height());
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(20);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void MainForm::Attach(Engine& engine) {
  engine_ = &engine;
  views_ = std::make_unique<PanelViews>(engine, this);
}

int MainForm::ScreenWidth() const { return screen_size_.width(); }
int MainForm::ScreenHeight() const { return screen_size_.height(); }

void MainForm::Invalidate(const Rect& rect) {
  update(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()));
}

void MainForm::Quit(int exit_code) { QApplication::exit(exit_code); }

int MainForm::ShowCursor(bool show) {
  cursor_count_ += show ? 1 : -1;
  setCursor(cursor_count_ >= 0 ? Qt::ArrowCursor : Qt::BlankCursor);
  return cursor_count_;
}

Point MainForm::Position() const {
  const QPoint p = mapFromGlobal(QCursor::pos());
  return {p.x(), p.y()};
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
  TimerTimer(*engine_);
  EndIfShutDown();
  if (views_ && !engine_->shell.ended) views_->Sync();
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
  return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier)};
}

void MainForm::keyPressEvent(QKeyEvent* event) {
  if (engine_) FormKeyDown(*engine_, ToModifiers(event->modifiers()));
}

void MainForm::keyReleaseEvent(QKeyEvent*) {
  if (engine_) FormKeyUp(*engine_);
}

void MainForm::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (!engine_) return;
  try {
    FormCloseQuery(*engine_);
  } catch (const ShutdownSignal&) {
  }
  EndIfShutDown();
}

std::uint32_t RealClock::MillisecondsOfDay() const {
  return static_cast<std::uint32_t>(QTime::currentTime().msecsSinceStartOfDay());
}

}  // namespace tamrik::qt
