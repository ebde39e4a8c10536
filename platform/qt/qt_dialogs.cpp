#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QMessageBox>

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
  const int result = box.exec();
  for (DialogButton b : buttons) {
    if (result == ToQt(b)) return b;
  }
  // Closing the box without a button counts as its last button (Cancel or No), or OK.
  return buttons.size() ? *(buttons.end() - 1) : DialogButton::OK;
}

}  // namespace tamrik::qt
