// The real Qt widgets of the panels: each stands where the control model and the panels'
// layout tables put it, the spin edits step on every arrow click, and the save list shows
// six whole lines without choosing one for the player.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QWidget>

#include <set>

#include "engine/save/save_panel.h"
#include "engine/shell/engine.h"
#include "engine/text/name_panel.h"
#include "platform/qt/panel_views.h"
#include "platform/qt/qt_text.h"
#include "support/slot_files.h"
#include "support/slot_game.h"

namespace tamrik {
namespace {

// The panels' layout as designed: position and size relative to the parent (w = 0: the
// label sizes itself to its caption; x = -1: placed when the panel opens), and the font.
struct Layout {
  const char* name;
  const char* parent;
  int x, y, w, h;
  int font_px;
  bool bold;
  bool proportional = false;
};

constexpr Layout kLayout[] = {
    // Name entry panel.
    {"NamePanel", "", -1, -1, 401, 112, 13, true},
    {"NameLabel", "NamePanel", -1, 8, -1, 19, 19, true},
    {"NameHelpLabel", "NamePanel", 88, 28, 126, 12, 12, false},
    {"SecondNameEdit", "NamePanel", 88, 40, 104, 26, 21, true},
    {"FirstNameEdit", "NamePanel", 192, 40, 105, 26, 21, true},
    {"DefNameButton", "NamePanel", 48, 72, 88, 22, 13, true},
    {"NameEntryButton", "NamePanel", 152, 72, 88, 22, 13, true},
    {"NameCancelButton", "NamePanel", 256, 72, 88, 22, 13, true},
    {"MorvaneLabel2", "NamePanel", 144, 96, 248, 11, 11, false},
    // Save and load panel.
    {"SavePanel", "", -1, -1, 593, 121, 13, true},
    {"SaveList", "SavePanel", 8, 8, 473, 94, 15, false},
    {"SaveButton", "SavePanel", 488, 8, 88, 22, 13, true},
    {"SaveCancelButton", "SavePanel", 488, 40, 88, 22, 13, true},
    {"MorvaneLabel3", "SavePanel", 336, 104, 248, 11, 11, false},
    // Settings panel.
    {"ConfigPanel", "", -1, -1, 400, 148, 13, true},
    {"ResoLabel", "ConfigPanel", 184, 16, 0, 0, 13, true},
    {"ResoSpin", "ConfigPanel", 296, 12, 48, 25, 13, true},
    {"UpDownLabel2", "ConfigPanel", 344, 12, 33, 25, 12, false, true},
    {"MouseLabel", "ConfigPanel", 184, 48, 0, 0, 13, true},
    {"MouseSpin", "ConfigPanel", 296, 44, 48, 25, 13, true},
    {"UpDownLabel3", "ConfigPanel", 346, 44, 9, 25, 12, false, true},
    {"SpeedLabel", "ConfigPanel", 184, 80, 0, 0, 13, true},
    {"SpeedSpin", "ConfigPanel", 296, 76, 48, 25, 13, true},
    {"UpDownLabel1", "ConfigPanel", 344, 76, 33, 25, 12, false, true},
    {"SoundGroupBox", "ConfigPanel", 24, 8, 145, 97, 13, true},
    {"WaveBtn", "SoundGroupBox", 16, 24, 121, 17, 13, true},
    {"MidiBtn", "SoundGroupBox", 16, 40, 121, 17, 13, true},
    {"MidiBtn2", "SoundGroupBox", 16, 56, 121, 17, 13, true},
    {"MuteBtn", "SoundGroupBox", 16, 72, 121, 17, 13, true},
    {"EndButton", "ConfigPanel", 24, 108, 89, 22, 13, true},
    {"ExitButton", "ConfigPanel", 288, 108, 88, 22, 13, true},
    {"MorvaneLabel1", "ConfigPanel", 146, 131, 248, 11, 11, false},
};

// A fast double-click as Qt delivers it to a widget: press, release, press, double-click,
// release.
void DoubleClick(QWidget* w, QPoint at) {
  QTest::mousePress(w, Qt::LeftButton, {}, at);
  QTest::mouseRelease(w, Qt::LeftButton, {}, at);
  QTest::mousePress(w, Qt::LeftButton, {}, at);
  QTest::mouseDClick(w, Qt::LeftButton, {}, at);
  QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

class PanelWidgets : public test::SlotGameTest {
 protected:
  void SetUp() override {
    SlotGameTest::SetUp();
    form_.resize(1024, 768);
  }
  void Show() {
    if (!views_) views_ = std::make_unique<qt::PanelViews>(e(), &form_);
    views_->Sync();
    form_.show();
    QApplication::setActiveWindow(&form_);
  }
  template <typename T = QWidget>
  T* Widget(const char* name) {
    auto* w = form_.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void OpenSave(bool save) {
    e().save.savemode = save;
    e().save.monthvar = 10;
    e().save.dayvar = 11;
    OpenSavePanel(e());
    views_->Sync();
  }
  // Clicks an arrow of a spin edit n times in quick succession: every second click comes
  // as a double-click, as the desktop reports clicks that quick.
  void QuickArrowClicks(QAbstractSpinBox* spin, QStyle::SubControl arrow, int n) {
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.rect = spin->rect();
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame |
                         QStyle::SC_SpinBoxEditField;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = spin->hasFrame();
    const QPoint at =
        spin->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, spin).center();
    for (int i = 0; i < n; i += 2) {
      if (i + 1 < n) {
        DoubleClick(spin, at);
      } else {
        QTest::mouseClick(spin, Qt::LeftButton, {}, at);
      }
    }
  }

  QWidget form_;
  std::unique_ptr<qt::PanelViews> views_;
};

TEST_F(PanelWidgets, EveryControlStandsWhereTheModelAndTheLayoutPutIt) {
  Show();
  OpenNamePanel(e(), "貴男の名前を入力して下さい。", 0, 2);
  e().controls["ConfigPanel"].visible = true;
  views_->Sync();
  OpenSave(true);  // closes nothing else: all three panels are open

  std::set<std::string> laid_out;
  for (const Layout& l : kLayout) {
    SCOPED_TRACE(l.name);
    laid_out.insert(l.name);
    const Control& c = e().controls[l.name];
    EXPECT_EQ(c.parent, l.parent);
    if (l.x >= 0) {
      EXPECT_EQ(c.bounds.Left, l.x);
    }
    if (l.y >= 0) {
      EXPECT_EQ(c.bounds.Top, l.y);
    }
    if (l.w >= 0) {
      EXPECT_EQ(c.bounds.Width(), l.w);
    }
    if (l.h > 0) {
      EXPECT_EQ(c.bounds.Height(), l.h);
    }
    EXPECT_EQ(c.font.height, l.font_px);
    EXPECT_EQ(c.font.bold, l.bold);
    EXPECT_EQ(c.font.face == FontFace::ProportionalGothic, l.proportional);
  }

  const QFont reference = qt::QtTextRenderer::ToQFont(Font{});
  for (const Control& c : e().controls.All()) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(laid_out.count(c.name)) << "a control without its layout row";
    QWidget* w = Widget(c.name.c_str());
    if (!w) continue;
    EXPECT_EQ(w->parentWidget(), c.parent.empty() ? &form_ : Widget(c.parent.c_str()));
    EXPECT_TRUE(w->isVisible());
    if (c.bounds.Width() > 0) {
      EXPECT_EQ(w->geometry(), QRect(c.bounds.Left, c.bounds.Top, c.bounds.Width(),
                                     c.bounds.Height()));
    } else {
      EXPECT_EQ(w->pos(), QPoint(c.bounds.Left, c.bounds.Top));
      EXPECT_GE(w->width(), w->sizeHint().width());  // the whole caption shows
    }
    const QFontInfo font(w->font());
    EXPECT_EQ(font.pixelSize(), c.font.height);
    EXPECT_EQ(font.bold(), c.font.bold);
    const bool proportional = c.font.face == FontFace::ProportionalGothic;
    EXPECT_EQ(w->font().family(), proportional ? "IPAPGothic" : reference.family());
  }
  // The panels open where the model places them on the screen.
  EXPECT_EQ(Widget("SavePanel")->pos(), QPoint((1024 - 593) / 2, (768 - 121) / 2 + 120));
}

TEST_F(PanelWidgets, QuickArrowClicksStepEveryTimeAndOnlyTheFieldResets) {
  Show();
  e().controls["ConfigPanel"].visible = true;
  views_->Sync();
  auto* reso = Widget<QAbstractSpinBox>("ResoSpin");
  auto* speed = Widget<QAbstractSpinBox>("SpeedSpin");

  QuickArrowClicks(reso, QStyle::SC_SpinBoxDown, 10);
  EXPECT_EQ(e().controls["ResoSpin"].value, 50);
  QuickArrowClicks(reso, QStyle::SC_SpinBoxUp, 5);
  EXPECT_EQ(e().controls["ResoSpin"].value, 75);
  EXPECT_EQ(reso->text(), "75");
  QuickArrowClicks(speed, QStyle::SC_SpinBoxUp, 3);  // the increment is -16
  EXPECT_EQ(e().controls["SpeedSpin"].value, 48);

  // A double-click on the number field resets the spin.
  QLineEdit* field = reso->findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  DoubleClick(field, field->rect().center());
  EXPECT_EQ(e().controls["ResoSpin"].value, 100);
  QLineEdit* speed_field = speed->findChild<QLineEdit*>();
  DoubleClick(speed_field, speed_field->rect().center());
  EXPECT_EQ(e().controls["SpeedSpin"].value, 32);
  EXPECT_EQ(e().text.msg.spd, 96);
}

TEST_F(PanelWidgets, TheSaveListShowsSixWholeLinesAndNoneIsChosenForThePlayer) {
  // The longest line a slot gives: two-digit month and day, names of 8 bytes.
  test::SlotSpec slot;
  slot.names = {"12345678", "ABCDEFGH", "F", "F"};
  slot.work = {{10, 12}, {11, 31}};
  for (const char* name : {"DATA01", "DATA04", "DATA06"}) WriteSlot(name, slot);
  Show();
  OpenSave(false);
  auto* list = Widget<QListWidget>("SaveList");

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(list->count(), 6);
    EXPECT_EQ(list->viewport()->height(), 6 * 15);
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < 6; ++i) {
      const QRect row = list->visualItemRect(list->item(i));
      EXPECT_EQ(row.top(), 15 * i);
      EXPECT_EQ(row.height(), 15);
      // The whole line, date and time included, fits the list's width.
      EXPECT_LE(metrics.horizontalAdvance(list->item(i)->text()) + 4, list->viewport()->width())
          << list->item(i)->text().toStdString();
    }
    // The list has the focus and still no line is current or selected.
    list->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(e().controls["SaveList"].item_index, -1);

    // The load button with nothing chosen says so.
    QTest::mouseClick(Widget("SaveButton"), Qt::LeftButton);
    ASSERT_FALSE(Dialogs().empty());
    EXPECT_EQ(Dialogs().back().text, "ファイルが選択されていないよ。");

    // The list's own keys still choose a line (the arrows are the input layer's).
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(e().controls["SaveList"].item_index, 0);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(e().controls["SaveList"].item_index, 5);

    // Closed and opened again: at the top, nothing chosen.
    QTest::mouseClick(Widget("SaveCancelButton"), Qt::LeftButton);
    EXPECT_FALSE(Widget("SavePanel")->isVisible());
    OpenSave(false);
    EXPECT_EQ(list->currentRow(), -1);
  }
}

TEST_F(PanelWidgets, ADoubleClickSavesIntoThatLineAndLeavesNoneSelected) {
  Show();
  OpenSave(true);
  auto* list = Widget<QListWidget>("SaveList");
  const QPoint third = list->visualItemRect(list->item(2)).center();
  DoubleClick(list->viewport(), third);
  EXPECT_TRUE(std::filesystem::exists(Slot("DATA03")));
  EXPECT_TRUE(e().save.slotused[2]);
  EXPECT_TRUE(Widget("SavePanel")->isVisible());
  EXPECT_NE(list->item(2)->text().toStdString().find("TAMRIK"), std::string::npos);
  EXPECT_EQ(list->currentRow(), -1);
  EXPECT_TRUE(list->selectedItems().isEmpty());
  EXPECT_EQ(e().controls["SaveList"].item_index, -1);
}

}  // namespace
}  // namespace tamrik
