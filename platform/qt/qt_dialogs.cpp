#include "platform/qt/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

#include "engine/input/modal_pad.h"

namespace tamrik::qt {
namespace {

QMessageBox::StandardButton ToQt(DialogButton b) {
  switch (b) {
    case DialogButton::OK: return QMessageBox::Ok;
    case DialogButton::Cancel: return QMessageBox::Cancel;
    case DialogButton::Yes: return QMessageBox::Yes;
    case DialogButton::No: return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

// A pad button in an open box, by the rule of every modal box: its buttons have no value, so
// the D-pad moves the focus between them in their order on screen.
void AnswerByPad(QMessageBox& box, PadButton pressed) {
  QList<QAbstractButton*> shown = box.buttons();
  std::sort(shown.begin(), shown.end(),
            [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
  auto* focused = qobject_cast<QAbstractButton*>(box.focusWidget());
  const qsizetype at = focused ? shown.indexOf(focused) : -1;
  const ModalPadAction action = ModalPadActionOf(pressed);
  switch (action) {
    case ModalPadAction::Press:
      if (at >= 0) focused->click();
      else if (box.defaultButton()) box.defaultButton()->click();
      break;
    case ModalPadAction::Close:
      box.reject();
      break;
    case ModalPadAction::Next:
    case ModalPadAction::Previous:
    case ModalPadAction::Raise:
    case ModalPadAction::Lower: {
      if (shown.isEmpty()) break;
      const bool back = action == ModalPadAction::Previous || action == ModalPadAction::Lower;
      const qsizetype n = shown.size();
      const qsizetype next = at < 0 ? 0 : (at + (back ? n - 1 : 1)) % n;
      shown[next]->setFocus(Qt::OtherFocusReason);
      break;
    }
    default:
      break;
  }
}

}  // namespace

DialogButton QtDialogs::Show(DialogKind kind, std::string_view utf8_text,
                             std::initializer_list<DialogButton> buttons) {
  QMessageBox box(parent_);
  box.setWindowTitle(QApplication::applicationDisplayName());
  box.setText(QString::fromUtf8(utf8_text.data(), static_cast<qsizetype>(utf8_text.size())));
  box.setIcon(kind == DialogKind::Error          ? QMessageBox::Critical
              : kind == DialogKind::Confirmation ? QMessageBox::Question
                                                 : QMessageBox::Information);
  QMessageBox::StandardButtons set;
  for (DialogButton b : buttons) set |= ToQt(b);
  box.setStandardButtons(set);
  if (buttons.size()) box.setDefaultButton(ToQt(*buttons.begin()));
  // The engine's tick waits in this box, so the pads are read here.
  const PadPressTimer pads(pad_presses_, [&box](PadButton b) { AnswerByPad(box, b); });
  const int result = box.exec();
  for (DialogButton b : buttons) {
    if (result == ToQt(b)) return b;
  }
  // Closing the box without a button counts as its last button (Cancel or No), or OK.
  return buttons.size() ? *(buttons.end() - 1) : DialogButton::OK;
}

}  // namespace tamrik::qt
