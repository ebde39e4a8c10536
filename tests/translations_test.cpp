// The engine's own dialog and the buttons of the game's message boxes speak the desktop's
// language, Japanese or English; the game's own texts stay as they are.
#include "platform/qt/translations.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "platform/qt/options_dialog.h"
#include "platform/qt/qt_dialogs.h"

namespace tamrik::qt {
namespace {

struct Shown {
  QString title, close, check, text;
  QStringList buttons;
};

// The options dialog's title, close button and auto-advance check box.
Shown OptionsDialogWords() {
  OptionsDialog dialog(
      EngineOptions{}, false, [](const EngineOptions&) {}, nullptr);
  Shown s;
  s.title = dialog.windowTitle();
  s.close = dialog.findChild<QDialogButtonBox*>("Buttons")->buttons().at(0)->text();
  s.check = dialog.findChild<QCheckBox*>("AutoAdvanceCheck")->text();
  return s;
}

// The game's quit question as the player sees it: its text and its buttons, answered with
// a click on the last button.
Shown QuitBoxWords(DialogButton* answer) {
  Shown s;
  QTimer::singleShot(0, [&s] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    s.text = box->text();
    // In the order of the standard buttons, whatever order the style lays them out in.
    for (auto b : {QMessageBox::Ok, QMessageBox::Cancel}) {
      if (QAbstractButton* button = box->button(b)) s.buttons << button->text().remove('&');
    }
    QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
  });
  QtDialogs dialogs;
  *answer = dialogs.Show(DialogKind::Confirmation, "本当に終了するよ？",
                         {DialogButton::OK, DialogButton::Cancel});
  return s;
}

TEST(Translations, TheEnginesDialogAndTheBoxButtonsFollowTheDesktopsLanguage) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no widgets";
  Translations translations;
  const struct {
    QLocale locale;
    Shown dialog, box;
  } cases[] = {
      {QLocale(QLocale::Japanese, QLocale::Japan),
       {"tamrik の設定", "閉じる", "メッセージを自動で送る（A キー）", {}, {}},
       {{}, {}, {}, "本当に終了するよ？", {"OK", "キャンセル"}}},
      {QLocale(QLocale::English, QLocale::UnitedStates),
       {"tamrik options", "Close", "Messages go on by themselves (key A)", {}, {}},
       {{}, {}, {}, "本当に終了するよ？", {"OK", "Cancel"}}},
      // A language without translations reads English.
      {QLocale(QLocale::German, QLocale::Germany),
       {"tamrik options", {}, "Messages go on by themselves (key A)", {}, {}},
       {{}, {}, {}, "本当に終了するよ？", {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    translations.Use(c.locale);
    const Shown dialog = OptionsDialogWords();
    EXPECT_EQ(dialog.title, c.dialog.title);
    EXPECT_EQ(dialog.check, c.dialog.check);
    if (!c.dialog.close.isEmpty()) EXPECT_EQ(dialog.close, c.dialog.close);
    DialogButton answer = DialogButton::OK;
    const Shown box = QuitBoxWords(&answer);
    EXPECT_EQ(box.text, c.box.text);  // the game's words are never translated
    if (!c.box.buttons.isEmpty()) EXPECT_EQ(box.buttons, c.box.buttons);
    EXPECT_EQ(answer, DialogButton::Cancel);
  }
}

}  // namespace
}  // namespace tamrik::qt
