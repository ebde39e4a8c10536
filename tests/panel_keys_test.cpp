// The panels of the real window walked with the keyboard and a pad: every stop is a control
// the player sees, marked while it is the current one, in the panel's tab order both ways
// and wrapping around; Qt's focus is the model's, and no key, pad button or stop loses the
// name typed into an edit (only キャンセル and 標準設定 replace it).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/save/save_panel.h"
#include "engine/shell/engine.h"
#include "platform/qt/main_form.h"
#include "support/fixtures.h"
#include "support/slot_files.h"
#include "support/virtual_pad.h"

namespace tamrik {
namespace {

constexpr std::uint8_t kNamePlayer = 44, kClick = 22;

// A stop as the player sees it: a control, or a line of a list.
struct Stop {
  const char* control;
  int line = -1;
};

// The real window over a game whose scenario is given, ticking on its own timer.
class PanelKeys : public testing::Test {
 protected:
  void Start(const test::Bytes& init) {
    test::WriteCursorSprites(game_);
    game_.Scenario("INIT", init);
    h_ = test::StartEngine(game_);
    ASSERT_TRUE(e().shell.started);
    form_.emplace();
    form_->Attach(e());
    form_->resize(1024, 768);
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*form_));
    form_->StartTimer();
  }
  Engine& e() { return h_->engine; }
  QWidget* Widget(const std::string& name) {
    auto* w = form_->findChild<QWidget*>(QString::fromStdString(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  bool Shown(const char* panel) {
    return e().controls[panel].visible && Widget(panel)->isVisible();
  }
  // A key as the window gets it, to the widget with the focus, at a player's pace: the
  // window ticks once before the next key.
  void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* to = form_->focusWidget();
    QTest::keyClick(to ? to : &*form_, key, mods);
    const std::uint32_t tick = e().shell.tick;
    ASSERT_TRUE(QTest::qWaitFor([&] { return e().shell.tick != tick; }, 5000));
  }
  // Tab to the control, going round the panel at most once.
  void TabTo(const std::string& control) {
    for (int i = 0; i < 10 && e().controls.focus != control; ++i) Press(Qt::Key_Tab);
    ASSERT_EQ(e().controls.focus, control);
  }
  QImage Look(const Stop& s) { return Widget(s.control)->grab().toImage(); }
  // Where the focus stands, in the model and in Qt, and the line a list has chosen.
  void ExpectAt(const Stop& s) {
    EXPECT_EQ(e().controls.focus, s.control);
    QWidget* w = Widget(s.control);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->hasFocus()) << "Qt's focus: "
                               << (QApplication::focusWidget()
                                       ? QApplication::focusWidget()->objectName().toStdString()
                                       : "none");
    if (s.line >= 0) {
      auto* list = static_cast<QListWidget*>(w);
      EXPECT_EQ(e().controls[s.control].item_index, s.line);
      EXPECT_EQ(list->currentRow(), s.line);
      EXPECT_TRUE(list->item(s.line)->isSelected());
    }
  }
  // Presses the key once for each stop of the walk, checking each; every stop looks
  // otherwise once the walk has left it (it was marked).
  void Walk(Qt::Key key, Qt::KeyboardModifiers mods, const std::vector<Stop>& walk) {
    std::optional<QImage> shown;
    for (std::size_t i = 0; i < walk.size(); ++i) {
      SCOPED_TRACE(std::string(walk[i].control) + " line " + std::to_string(walk[i].line) +
                   ", step " + std::to_string(i));
      Press(key, mods);
      if (shown) {
        EXPECT_NE(Look(walk[i - 1]), *shown) << "the stop before was not marked";
      }
      ExpectAt(walk[i]);
      shown = Look(walk[i]);
    }
  }

  test::GameFolder game_;
  std::unique_ptr<headless::HeadlessEngine> h_;
  std::optional<qt::MainForm> form_;
};

// The name panel: 苗字 (family name) has the focus as it opens; the tab order is 名前, 苗字,
// ＯＫ, 標準設定, ｷｬﾝｾﾙ.
class NamePanelKeys : public PanelKeys {
 protected:
  void SetUp() override {
    Start({kNamePlayer, kClick});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown("NamePanel"); }, 5000));
    ExpectAt({"SecondNameEdit"});
  }
  // Types the names into the edits, family name first, and comes back to it.
  void TypeNames() {
    QTest::keyClicks(Widget("SecondNameEdit"), "Sato");
    Press(Qt::Key_Up);
    ExpectAt({"FirstNameEdit"});
    QTest::keyClicks(Widget("FirstNameEdit"), "Kei");
    Press(Qt::Key_Down);
    ExpectAt({"SecondNameEdit"});
  }
  // The names typed, in the model and in the edits.
  void ExpectNamesTyped() {
    EXPECT_EQ(e().controls["SecondNameEdit"].caption, "Sato");
    EXPECT_EQ(e().controls["FirstNameEdit"].caption, "Kei");
    EXPECT_EQ(static_cast<QLineEdit*>(Widget("SecondNameEdit"))->text(), "Sato");
    EXPECT_EQ(static_cast<QLineEdit*>(Widget("FirstNameEdit"))->text(), "Kei");
  }
};

const std::vector<Stop> kNameForward = {{"NameEntryButton"},  {"DefNameButton"},
                                        {"NameCancelButton"}, {"FirstNameEdit"},
                                        {"SecondNameEdit"},   {"NameEntryButton"}};
const std::vector<Stop> kNameBackward = {{"FirstNameEdit"},  {"NameCancelButton"},
                                         {"DefNameButton"},  {"NameEntryButton"},
                                         {"SecondNameEdit"}, {"FirstNameEdit"}};

TEST_F(NamePanelKeys, ArrowsAndTabWalkEveryControlInTabOrderBothWaysAndWrap) {
  for (const auto& [key, mods, walk] :
       {std::tuple{Qt::Key_Down, Qt::KeyboardModifiers(), kNameForward},
        std::tuple{Qt::Key_Up, Qt::KeyboardModifiers(), kNameBackward},
        std::tuple{Qt::Key_Tab, Qt::KeyboardModifiers(), kNameForward},
        std::tuple{Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier), kNameBackward}}) {
    SCOPED_TRACE(QKeySequence(key | mods).toString().toStdString());
    Walk(key, mods, walk);
    // Back to the family name, where the next walk starts.
    TabTo("SecondNameEdit");
    if (HasFatalFailure()) return;
  }
  // On a button, left and right go back and on as well.
  Press(Qt::Key_Tab);
  Walk(Qt::Key_Right, {}, {{"DefNameButton"}, {"NameCancelButton"}, {"FirstNameEdit"}});
  Press(Qt::Key_Up);
  Walk(Qt::Key_Left, {}, {{"DefNameButton"}, {"NameEntryButton"}, {"SecondNameEdit"}});
  EXPECT_TRUE(Shown("NamePanel"));
}

TEST_F(NamePanelKeys, AClickBesideThePanelLeavesTheFocusWithTheModel) {
  Press(Qt::Key_Down);
  ExpectAt({"NameEntryButton"});
  QTest::mouseClick(&*form_, Qt::LeftButton, {}, QPoint(5, 5));
  // The next tick gives the focus back to the model's control.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Widget("NameEntryButton")->hasFocus(); }, 5000));
  ExpectAt({"NameEntryButton"});
}

TEST_F(NamePanelKeys, NoKeyOnAnyStopLosesTheTypedNameButTheButtonsThatSaySo) {
  TypeNames();
  // Keys that move, and keys that act but must not on an edit or leave the panel.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  } keys[] = {{Qt::Key_Down, {}},   {Qt::Key_Up, {}},
              {Qt::Key_Left, {}},   {Qt::Key_Right, {}},
              {Qt::Key_Tab, {}},    {Qt::Key_Backtab, Qt::ShiftModifier},
              {Qt::Key_Escape, {}}, {Qt::Key_PageDown, {}},
              {Qt::Key_Return, {}}, {Qt::Key_Enter, Qt::KeypadModifier}};
  const Stop stops[] = {{"SecondNameEdit"},
                        {"FirstNameEdit"},
                        {"NameEntryButton"},
                        {"DefNameButton"},
                        {"NameCancelButton"}};
  for (const Stop& stop : stops) {
    for (const auto& k : keys) {
      const bool acts = k.key == Qt::Key_Return || k.key == Qt::Key_Enter;
      const std::string at = stop.control;
      // Enter on ＯＫ takes the names (below); ｷｬﾝｾﾙ and 標準設定 replace them.
      if (acts && at != "SecondNameEdit" && at != "FirstNameEdit") continue;
      SCOPED_TRACE(at + ", " + QKeySequence(k.key | k.mods).toString().toStdString());
      TabTo(at);
      if (HasFatalFailure()) return;
      Press(k.key, k.mods);
      EXPECT_TRUE(Shown("NamePanel"));
      ExpectNamesTyped();
      // Enter in an edit whose names are both there goes on to ＯＫ, and presses nothing.
      if (acts) ExpectAt({"NameEntryButton"});
    }
  }
  // Space on ＯＫ takes the names as typed.
  TabTo("NameEntryButton");
  Press(Qt::Key_Space);
  EXPECT_FALSE(Shown("NamePanel"));
  EXPECT_EQ(e().script.mcr[2], "Sato");
  EXPECT_EQ(e().script.mcr[0], "Kei");
}

TEST_F(NamePanelKeys, EnterInAnEditGoesOnWithoutPressingTheButtonItReaches) {
  TypeNames();
  Press(Qt::Key_Return);  // both names there: the focus goes to ＯＫ
  ExpectAt({"NameEntryButton"});
  EXPECT_TRUE(Shown("NamePanel"));
  Press(Qt::Key_Return);  // and Enter there takes them
  EXPECT_FALSE(Shown("NamePanel"));
  EXPECT_EQ(e().script.mcr[2], "Sato");
  EXPECT_EQ(e().script.mcr[0], "Kei");
}

TEST_F(NamePanelKeys, OnlyTheButtonsThatSaySoReplaceTheTypedName) {
  TypeNames();
  TabTo("DefNameButton");
  Press(Qt::Key_Return);
  EXPECT_EQ(e().controls["SecondNameEdit"].caption,
            e().platform.codec->SjisToUtf8(e().script.defmcr[2]));
  EXPECT_EQ(static_cast<QLineEdit*>(Widget("SecondNameEdit"))->text().toStdString(),
            e().controls["SecondNameEdit"].caption);
  Press(Qt::Key_Tab);
  ExpectAt({"NameCancelButton"});
  Press(Qt::Key_Space);
  EXPECT_FALSE(Shown("NamePanel"));
  EXPECT_EQ(e().script.work[0], 1);  // cancelled
}

// The save panel opens on its list with no line chosen; the list gives a stop a line, Tab
// takes it as one control.
class SavePanelKeys : public PanelKeys {
 protected:
  void SetUp() override {
    Start({kClick});
    e().save.savemode = true;
    e().save.monthvar = 10;
    e().save.dayvar = 11;
    OpenSavePanel(e());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown("SavePanel"); }, 5000));
    EXPECT_EQ(e().controls.focus, "SaveList");
    EXPECT_TRUE(Widget("SaveList")->hasFocus());
  }
};

TEST_F(SavePanelKeys, ArrowsWalkEveryLineAndButtonBothWaysAndWrap) {
  Walk(Qt::Key_Down, {},
       {{"SaveList", 0},
        {"SaveList", 1},
        {"SaveList", 2},
        {"SaveList", 3},
        {"SaveList", 4},
        {"SaveList", 5},
        {"SaveButton"},
        {"SaveCancelButton"},
        {"SaveList", 0}});
  Walk(Qt::Key_Up, {},
       {{"SaveCancelButton"},
        {"SaveButton"},
        {"SaveList", 5},
        {"SaveList", 4},
        {"SaveList", 3},
        {"SaveList", 2},
        {"SaveList", 1},
        {"SaveList", 0},
        {"SaveCancelButton"}});
  EXPECT_TRUE(Shown("SavePanel"));
}

TEST_F(SavePanelKeys, TabTakesTheListAsOneControlAtItsChosenLine) {
  Walk(Qt::Key_Tab, {}, {{"SaveButton"}, {"SaveCancelButton"}, {"SaveList", 0}, {"SaveButton"}});
  Press(Qt::Key_Backtab, Qt::ShiftModifier);
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  ExpectAt({"SaveList", 2});
  Walk(Qt::Key_Backtab, Qt::ShiftModifier,
       {{"SaveCancelButton"}, {"SaveButton"}, {"SaveList", 2}, {"SaveCancelButton"}});
  EXPECT_TRUE(Shown("SavePanel"));
}

// A virtual pad of the standard layout plugged into the window.
class NamePanelPad : public NamePanelKeys {
 protected:
  void SetUp() override {
    NamePanelKeys::SetUp();
    if (HasFatalFailure()) return;
    pad_.emplace();
    if (!pad_->error().empty()) GTEST_SKIP() << "no virtual joystick: " << pad_->error();
    QTest::qWait(100);  // the window takes the pad
  }
  // Presses a button and lets it go once the window has read it; the tick that read it has
  // acted on it once the release is read too.
  void PadPress(int button) {
    pad_->Set(button, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pad_->ReadDown(button); }, 5000));
    pad_->Set(button, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pad_->ReadDown(button); }, 5000));
  }

  std::optional<test::VirtualPad> pad_;
};

TEST_F(NamePanelPad, TheDpadWalksTheStopsAndNoButtonLosesTheTypedName) {
  TypeNames();
  for (const Stop& stop : kNameForward) {
    SCOPED_TRACE(stop.control);
    PadPress(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ExpectAt(stop);
    // B (a right click elsewhere) and Y (the backlog elsewhere) leave the panel and the names.
    PadPress(SDL_CONTROLLER_BUTTON_B);
    PadPress(SDL_CONTROLLER_BUTTON_Y);
    ExpectAt(stop);
    EXPECT_TRUE(Shown("NamePanel"));
    ExpectNamesTyped();
  }
  PadPress(SDL_CONTROLLER_BUTTON_DPAD_UP);
  ExpectAt({"SecondNameEdit"});
  for (const Stop& stop : kNameBackward) {
    SCOPED_TRACE(stop.control);
    PadPress(SDL_CONTROLLER_BUTTON_DPAD_UP);
    ExpectAt(stop);
  }
  // A on an edit types nothing and presses nothing; on ＯＫ it takes the names.
  PadPress(SDL_CONTROLLER_BUTTON_A);
  ExpectAt({"FirstNameEdit"});
  ExpectNamesTyped();
  PadPress(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  PadPress(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ExpectAt({"NameEntryButton"});
  PadPress(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(Shown("NamePanel"));
  EXPECT_EQ(e().script.mcr[2], "Sato");
  EXPECT_EQ(e().script.mcr[0], "Kei");
}

}  // namespace
}  // namespace tamrik
