// The options dialog: each control applies its option at once, the dialog tells whether
// auto-advance runs, shows its key list whole on the screen and is worked with a pad alone.
#include "platform/qt/options_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <utility>
#include <vector>

#include "engine/shell/options.h"
#include "platform/qt/translations.h"

namespace tamrik::qt {
namespace {

TEST(OptionsDialog, EveryControlAppliesItsOptionAtOnce) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no widgets";
  EngineOptions start;
  start.music_volume = 80;
  std::vector<EngineOptions> applied;
  OptionsDialog dialog(
      start, false, [&](const EngineOptions& o) { applied.push_back(o); }, nullptr);
  dialog.findChild<QComboBox*>("DisplayCombo")->setCurrentIndex(1);
  dialog.findChild<QComboBox*>("ScalingCombo")->setCurrentIndex(1);
  dialog.findChild<QSlider*>("VolumeSlider")->setValue(25);
  dialog.findChild<QCheckBox*>("AutoAdvanceCheck")->setChecked(true);
  dialog.findChild<QSpinBox*>("AutoBaseSpin")->setValue(300);
  dialog.findChild<QSpinBox*>("AutoCharSpin")->setValue(15);
  ASSERT_EQ(applied.size(), 6u);
  EXPECT_EQ(applied[0].display, DisplayMode::Fit);
  EXPECT_EQ(applied[0].music_volume, 80);
  const EngineOptions& last = applied.back();
  EXPECT_EQ(last.display, DisplayMode::Fit);
  EXPECT_TRUE(last.smooth);
  EXPECT_EQ(last.music_volume, 25);
  EXPECT_TRUE(last.auto_advance);
  EXPECT_EQ(last.auto_base_ms, 300);
  EXPECT_EQ(last.auto_char_ms, 15);
  EXPECT_FALSE(last.windowed);
}

// The check box is the choice kept in the file; beside it the dialog says what runs now.
TEST(OptionsDialog, TellsWhetherAutoAdvanceRunsOrAClickPausedIt) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no widgets";
  EngineOptions start;
  start.auto_advance = true;
  std::vector<EngineOptions> applied;
  OptionsDialog dialog(
      start, true, [&](const EngineOptions& o) { applied.push_back(o); }, nullptr);
  auto* check = dialog.findChild<QCheckBox*>("AutoAdvanceCheck");
  auto* state = dialog.findChild<QLabel*>("AutoAdvanceState");
  EXPECT_TRUE(check->isChecked());
  EXPECT_TRUE(state->text().startsWith("Paused")) << state->text().toStdString();
  check->setChecked(false);
  EXPECT_EQ(state->text(), "Off");
  check->setChecked(true);  // a new choice runs at once
  EXPECT_EQ(state->text(), "Running");
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_FALSE(applied[0].auto_advance);
  EXPECT_TRUE(applied[1].auto_advance);
}

// Opened mid-game, in each language the engine speaks: every line of the key list is shown
// whole, the dialog stays on the screen, and a screen of 768 pixels or more shows the whole
// list without scrolling. (The window manager test runs this on screens of several sizes.)
TEST(OptionsDialog, ShowsEveryKeyLineWholeOnTheScreenInEveryLanguage) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no widgets";
  Translations translations;
  for (const QLocale& locale : {QLocale(QLocale::Japanese, QLocale::Japan),
                                QLocale(QLocale::English, QLocale::UnitedStates)}) {
    SCOPED_TRACE(locale.name().toStdString());
    translations.Use(locale);
    OptionsDialog dialog(
        EngineOptions{}, false, [](const EngineOptions&) {}, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect screen = dialog.screen()->availableGeometry();
    // A window manager frames and places the dialog once it shows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.contains(dialog.frameGeometry()); }, 5000))
        << dialog.frameGeometry().height() << " px high on a screen of " << screen.height();
    auto* keys = dialog.findChild<QWidget*>("KeyList");
    ASSERT_NE(keys, nullptr);
    if (dialog.screen()->geometry().height() >= 768) {
      EXPECT_LE(keys->height(), keys->parentWidget()->height())
          << "the list scrolls with " << screen.bottom() - dialog.frameGeometry().bottom()
          << " px of the screen free below the dialog";
    }
    for (QLabel* line : keys->findChildren<QLabel*>()) {
      if (!line->wordWrap()) continue;
      EXPECT_GE(line->height(), line->heightForWidth(line->width())) << line->text().toStdString();
    }
  }
}

// A player with only a pad (Start opened the dialog) changes options and closes it again.
TEST(OptionsDialog, IsWorkedWithThePadAlone) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no widgets";
  EngineOptions start;
  start.music_volume = 50;
  EngineOptions last = start;
  OptionsDialog dialog(
      start, false, [&](const EngineOptions& o) { last = o; }, nullptr);
  std::vector<PadButton> presses = {
      PadButton::DpadRight,                                             // picture size: fit
      PadButton::DpadDown,  PadButton::DpadDown,  PadButton::DpadDown,  // to the volume
      PadButton::DpadLeft,  PadButton::DpadLeft,                        // 48 %
      PadButton::DpadDown,  PadButton::A,                               // auto-advance on
      PadButton::DpadDown,  PadButton::DpadRight,                       // wait 10 ms longer
      PadButton::B};
  dialog.ReadPads([&] { return std::exchange(presses, {}); });
  QTimer::singleShot(10000, &dialog, [&] { dialog.done(-1); });  // the pad could not close it
  // The first pad read is due before the window system has activated the dialog, as on a
  // loaded machine: the presses still start from its first control.
  QTest::qSleep(60);
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(last.display, DisplayMode::Fit);
  EXPECT_EQ(last.music_volume, 48);
  EXPECT_TRUE(last.auto_advance);
  EXPECT_EQ(last.auto_base_ms, start.auto_base_ms + 10);
}

}  // namespace
}  // namespace tamrik::qt
