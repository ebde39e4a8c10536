// The real Qt window on the offscreen platform, ticking on its own timer: a tick that
// changed nothing asks Qt for no repaint, and a mouse move repaints only around the cursor.
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/shell/engine.h"
#include "engine/shell/startup.h"
#include "platform/headless/headless_platform.h"
#include "platform/qt/main_form.h"
#include "platform/qt/qt_geometry.h"
#include "platform/portable/bmp_image_loader.h"
#include "platform/qt/qt_text.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {

// Every paint event of every widget, with the region it repaints.
class PaintLog : public QObject {
 public:
  // A filter on the application object sees events before their receivers do. Recording starts at
  // construction, so where a test declares a log decides which repaints it counts.
  PaintLog() { qApp->installEventFilter(this); }
  ~PaintLog() override { qApp->removeEventFilter(this); }
  std::vector<QRect> rects;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The rectangle is the bounding box of the region to repaint. The base call returns false, so
    // the event still reaches its widget.
    if (event->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(event)->rect());
    return QObject::eventFilter(watched, event);
  }
};

class MainFormRepaint : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("TAMRIK_WINDIR")) saved_windir_ = old;
    setenv("TAMRIK_WINDIR", settings_.str().c_str(), 1);  // the window mode's file
    game_.ScenarioSource("INIT", "click");
    form_.emplace();
    // The form fills two platform slots by address, so it has to be emplaced before this line.
    platform_ = {&images_, &text_, &codec_, &dialogs_, &media_, &*form_, &*form_, &clock_};
    engine_.emplace(platform_);
    // The clock reads the counter inside the engine, so it can only be hooked up once the engine
    // exists.
    clock_.tick = &engine_->shell.tick;
    StartupOptions options;
    options.exe_folder = game_.slots();
    options.data_dir = game_.data();
    ASSERT_TRUE(FormCreate(*engine_, options));
    // The 8-pixel width matters: the mouse-move test adds it to the 30-pixel move to get its
    // 38-pixel area.
    engine_->gfx.SP0 = Surface(8, 8, kWhite);
    engine_->gfx.MS0 = Surface(8, 8, kBlack);
    form_->Attach(*engine_);
    form_->ShowInMode();
    form_->StartTimer();
  }
  void TearDown() override {
    // Members are destroyed in reverse order, which would end the engine before the form attached
    // to it. Resetting here ends the form first, while the variable still names the temporary
    // folder.
    form_.reset();
    if (saved_windir_) {
      setenv("TAMRIK_WINDIR", saved_windir_->c_str(), 1);
    } else {
      unsetenv("TAMRIK_WINDIR");
    }
  }
  // Turns the event loop until n more ticks have run (and their repaints are done).
  void RunTicks(std::uint32_t n) {
    const std::uint32_t until = engine_->shell.tick + n;
    QElapsedTimer deadline;
    deadline.start();
    while (engine_->shell.tick < until && deadline.elapsed() < 20000) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // One more pass handles repaints that the last tick left in the queue.
    QApplication::processEvents();
    // A failed assertion here leaves only this helper; the calling test continues.
    ASSERT_GE(engine_->shell.tick, until) << "the window's timer did not tick";
  }
  QRect OnWindow(const Rect& canvas) {
    return qt::ToQRect(StretchedArea(engine_->gfx.Disp.AsRect(), engine_->gfx.IMG, canvas));
  }

  test::TempDir settings_;
  test::GameFolder game_;
  std::optional<std::string> saved_windir_;
  portable::BmpImageLoader images_;
  qt::QtTextRenderer text_;
  qt::QtTextCodec codec_;
  headless::ScriptedDialogs dialogs_;
  headless::SilentMediaPlayer media_;
  headless::TickClock clock_;
  Platform platform_;
  std::optional<qt::MainForm> form_;
  std::optional<Engine> engine_;
};

TEST_F(MainFormRepaint, AnIdleTickAsksForNoRepaintAndAMouseMoveOnlyAroundTheCursor) {
  const QPoint origin(engine_->gfx.Disp.Left, engine_->gfx.Disp.Top);
  // The cursor is placed before the first ticks, so its first appearance falls in the settling log
  // and not in the idle one.
  QCursor::setPos(form_->mapToGlobal(origin + QPoint(100, 50)));
  PaintLog settling;
  RunTicks(5);
  EXPECT_FALSE(settling.rects.empty()) << "the first frames are painted";

  PaintLog idle;
  RunTicks(10);
  EXPECT_TRUE(idle.rects.empty()) << idle.rects.size() << " repaints while nothing changed";

  const QPoint canvas_before(engine_->shell.msx, engine_->shell.msy);
  QCursor::setPos(form_->mapToGlobal(origin + QPoint(130, 50)));
  PaintLog moved;
  RunTicks(3);
  ASSERT_EQ(engine_->shell.msx, canvas_before.x() + 30);
  ASSERT_FALSE(moved.rects.empty());
  // The old cursor spans x to x + 8 and the new one x + 30 to x + 38, so one strip 38 wide and 8
  // high holds both.
  const QRect around = OnWindow({canvas_before.x(), canvas_before.y(), canvas_before.x() + 38,
                                 canvas_before.y() + 8});
  for (const QRect& r : moved.rects) EXPECT_TRUE(around.contains(r)) << r.x() << "," << r.y();
}

}  // namespace
}  // namespace tamrik
