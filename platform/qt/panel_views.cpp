#include "platform/qt/panel_views.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QValidator>
#include <vector>

#include "engine/shell/engine.h"
#include "engine/shell/front_end.h"
#include "engine/text/name_panel.h"
#include "platform/qt/qt_geometry.h"
#include "platform/qt/qt_text.h"

namespace tamrik::qt {
namespace {

// A spin edit whose arrows go through the core, so that the increment (negative for the
// text speed) and the limits are the model's. Its number field is a child widget of its
// own: a double-click there resets the spin, while every click on an arrow, however quick,
// is one step (the arrows never see a double-click as anything but a press).
class ModelSpin : public QSpinBox {
 public:
  ModelSpin(QWidget* parent, PanelViews* views, std::string name)
      : QSpinBox(parent), views_(views), name_(std::move(name)) {}
  QLineEdit* Field() const { return lineEdit(); }
  void stepBy(int steps) override {
    for (int i = 0; i < std::abs(steps); ++i) {
      views_->Act(name_, static_cast<int>(steps > 0 ? ControlAction::Up : ControlAction::Down));
    }
  }

 private:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
  PanelViews* views_;
  std::string name_;
};

// Refuses, as it is typed, a text that has no Shift-JIS form or is longer than the edit's
// byte limit. Input methods keep working: only committed text is validated.
class SjisLimitValidator : public QValidator {
 public:
  SjisLimitValidator(QObject* parent, int max_bytes) : QValidator(parent), max_bytes_(max_bytes) {}
  State validate(QString& input, int&) const override {
    return NameFits(QtTextCodec().Utf8ToSjis(input.toStdString()), max_bytes_) ? Acceptable
                                                                               : Invalid;
  }

 private:
  int max_bytes_;
};

// Every line of a list box is exactly its font's height, as the original list box draws
// them, so that a list sized for six lines shows six whole lines.
class FixedLineDelegate : public QStyledItemDelegate {
 public:
  FixedLineDelegate(QObject* parent, int line_height)
      : QStyledItemDelegate(parent), line_height_(line_height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), line_height_};
  }

 private:
  int line_height_;
};

// A list box as the original draws it: a two-pixel sunken border around lines of the font's
// height, a line too long cut at the right edge (no horizontal scroll bar, no ellipsis), and
// no input method. Taking the focus never makes a line current: the player chooses a line
// with the mouse or moves to one with the keys.
class ModelList : public QListWidget {
 public:
  ModelList(QWidget* parent, int line_height) : QListWidget(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setItemDelegate(new FixedLineDelegate(this, line_height));
  }

 protected:
  void focusInEvent(QFocusEvent* event) override {
    const bool had_current = currentIndex().isValid();
    QListWidget::focusInEvent(event);
    if (!had_current) selectionModel()->clearCurrentIndex();
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QListWidget::mouseDoubleClickEvent(event);
    after_double_click_ = true;
  }
  // The release that ends a double-click selects nothing: the double-click's action (a
  // save rebuilds the list) has left the selection as it should stay.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!after_double_click_) {
      QListWidget::mouseReleaseEvent(event);
      return;
    }
    after_double_click_ = false;
    const QItemSelection kept = selectionModel()->selection();
    const QModelIndex current = currentIndex();
    {
      const QSignalBlocker block(selectionModel());
      QListWidget::mouseReleaseEvent(event);
      selectionModel()->select(kept, QItemSelectionModel::ClearAndSelect);
      if (current.isValid()) {
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
      } else {
        selectionModel()->clearCurrentIndex();
      }
    }
    viewport()->update();
  }

 private:
  bool after_double_click_ = false;
};

// The row the player selected, or -1.
int SelectedRow(const QListWidget* list) {
  const QModelIndexList rows = list->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

// Where a key pressed on a panel's control goes. The panels' focus is the model's: the keys
// of the core's input layer (moving between the controls, acting on the one it stands on)
// go to the window, which hands them to it, so that no widget of its own moves the focus or
// presses a button. A name edit keeps the keys that edit text; only Up, Down, Tab and
// Shift+Tab leave it, and Enter is the edit's own action in the model.
enum class KeyRoute { Widget, Window, EditEnter };

KeyRoute RouteOf(ControlKind kind, const QKeyEvent& key) {
  const int k = key.key();
  const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
  if (k == Qt::Key_Tab || k == Qt::Key_Backtab) return KeyRoute::Window;
  if (kind == ControlKind::Edit) {
    if (k == Qt::Key_Up || k == Qt::Key_Down) return KeyRoute::Window;
    if (enter) return plain ? KeyRoute::EditEnter : KeyRoute::Window;  // Alt+Enter: the mode
    return KeyRoute::Widget;
  }
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_A:
      return KeyRoute::Window;
    default:  // a list's Home and End choose its first and last line; the model follows
      return KeyRoute::Widget;
  }
}

// The widget that takes the focus for w: the last of its focus proxies.
QWidget* FocusTarget(QWidget* w) {
  while (w->focusProxy()) w = w->focusProxy();
  return w;
}

QColor ToQColor(Color c) {
  return QColor::fromRgb(c);
}

}  // namespace

PanelViews::PanelViews(Engine& engine, QWidget* form) : engine_(engine), form_(form) {
  Create(form);
}

void PanelViews::Act(const std::string& name, int action, const std::string& argument) {
  Deliver([&] { ActOnControl(engine_, name, static_cast<ControlAction>(action), argument); });
  if (engine_.shell.ended) {
    QApplication::exit(engine_.shell.exit_code);
    return;
  }
  // The widget may show what the model refused: every widget takes the model again.
  changes_.Forget();
  Sync();
}

void PanelViews::Create(QWidget* form) {
  for (const Control& c : engine_.controls.All()) {
    QWidget* parent = c.parent.empty() ? form : widgets_.at(c.parent);
    const std::string name = c.name;
    QWidget* w = nullptr;
    switch (c.kind) {
      case ControlKind::Panel: {
        auto* frame = new QFrame(parent);
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        frame->setAutoFillBackground(true);
        w = frame;
        break;
      }
      case ControlKind::Label:
        w = new QLabel(parent);
        break;
      case ControlKind::Button: {
        auto* b = new QPushButton(parent);
        b->setAutoDefault(false);  // Enter reaches the input layer, which presses it
        connect(b, &QPushButton::clicked, this,
                [this, name] { Act(name, int(ControlAction::Click)); });
        w = b;
        break;
      }
      case ControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        if (c.max_bytes > 0) edit->setValidator(new SjisLimitValidator(edit, c.max_bytes));
        connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
          Act(name, int(ControlAction::Text), text.toStdString());
        });
        w = edit;
        break;
      }
      case ControlKind::SpinEdit: {
        auto* spin = new ModelSpin(parent, this, name);
        spin->setReadOnly(true);
        spin->setRange(-100000, 100000);
        spin->Field()->installEventFilter(this);
        w = spin;
        break;
      }
      case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(parent);
        radio->setAutoExclusive(false);
        connect(radio, &QRadioButton::clicked, this,
                [this, name] { Act(name, int(ControlAction::Click)); });
        w = radio;
        break;
      }
      case ControlKind::GroupBox:
        w = new QGroupBox(parent);
        break;
      case ControlKind::ListBox: {
        auto* list = new ModelList(parent, c.font.height);
        // Only a selection the player makes reaches the model; a current line alone does not.
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, name, list] {
                  const int row = SelectedRow(list);
                  if (row >= 0) Act(name, int(ControlAction::Select), std::to_string(row));
                });
        // Double clicks land on the list's viewport, which the event filter does not see.
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this, name] { Act(name, int(ControlAction::DblClick)); });
        w = list;
        break;
      }
    }
    w->setObjectName(QString::fromStdString(name));
    w->installEventFilter(this);
    QFont font = QtTextRenderer::ToQFont(c.font);
    // A list's lines keep the font's own advances, so that a slot's line with its whole date
    // and time fits the list's width.
    if (c.kind == ControlKind::ListBox) font.setHintingPreference(QFont::PreferVerticalHinting);
    w->setFont(font);
    widgets_[name] = w;
  }
  Sync();
}

bool PanelViews::eventFilter(QObject* watched, QEvent* event) {
  // A spin's number field stands for its spin.
  const bool spin_field =
      qobject_cast<QLineEdit*>(watched) && qobject_cast<QAbstractSpinBox*>(watched->parent());
  const std::string name = (spin_field ? watched->parent() : watched)->objectName().toStdString();
  // The model follows the focus where the player's click puts it; Qt moving the focus on
  // its own (away from a panel that closes) is not the player's.
  if (event->type() == QEvent::FocusIn &&
      static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
    engine_.controls.focus = name;
  }
  if (event->type() == QEvent::KeyPress) {
    const Control* c = engine_.controls.Find(name);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (c ? RouteOf(c->kind, *key) : KeyRoute::Widget) {
      case KeyRoute::Widget:
        break;
      case KeyRoute::Window:
        QCoreApplication::sendEvent(form_, key);
        return true;
      case KeyRoute::EditEnter:
        Act(name, int(ControlAction::Enter));
        return true;
    }
  }
  // On a spin only the number field takes a double-click; its arrows step.
  if (event->type() == QEvent::MouseButtonDblClick &&
      (spin_field || !qobject_cast<QAbstractSpinBox*>(watched))) {
    if (engine_.controls.HandlerFor(name, ControlAction::DblClick)) {
      Act(name, int(ControlAction::DblClick));
      return true;
    }
  }
  // A click on a group box's frame reports a click of the group.
  if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QGroupBox*>(watched)) {
    Act(watched->objectName().toStdString(), int(ControlAction::Click));
  }
  return QObject::eventFilter(watched, event);
}

void PanelViews::Sync() {
  const std::vector<const Control*> changed = changes_.Take(engine_.controls);
  // Lists hidden until now open scrolled to their top (a list opens only when a control's
  // visibility changed).
  std::vector<QListWidget*> opening;
  if (!changed.empty()) {
    for (const Control& c : engine_.controls.All()) {
      auto* list = qobject_cast<QListWidget*>(widgets_.at(c.name));
      if (list && !list->isVisibleTo(form_)) opening.push_back(list);
    }
  }
  for (const Control* control : changed) {
    const Control& c = *control;
    QWidget* w = widgets_.at(c.name);
    const QSignalBlocker block(w);
    const QString caption = QString::fromStdString(c.caption);
    if (c.bounds.Width() > 0) {
      w->setGeometry(ToQRect(c.bounds));
    } else {
      w->move(c.bounds.Left, c.bounds.Top);
    }
    w->setEnabled(c.enabled);
    switch (c.kind) {
      case ControlKind::Panel: {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, ToQColor(c.color));
        w->setPalette(p);
        break;
      }
      case ControlKind::Label: {
        auto* label = static_cast<QLabel*>(w);
        label->setText(caption);
        label->setWordWrap(c.word_wrap);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, ToQColor(c.font.color));
        label->setPalette(p);
        break;
      }
      case ControlKind::Button:
        static_cast<QPushButton*>(w)->setText(caption);
        break;
      case ControlKind::Edit: {
        auto* edit = static_cast<QLineEdit*>(w);
        if (edit->text() != caption) edit->setText(caption);
        break;
      }
      case ControlKind::SpinEdit: {
        static_cast<QSpinBox*>(w)->setValue(c.value);
        // The number field takes the panel's colour: it cannot be typed into.
        QPalette p = w->palette();
        p.setColor(QPalette::Base, ToQColor(c.color));
        w->setPalette(p);
        break;
      }
      case ControlKind::RadioButton:
        static_cast<QRadioButton*>(w)->setText(caption);
        static_cast<QRadioButton*>(w)->setChecked(c.checked);
        break;
      case ControlKind::GroupBox:
        static_cast<QGroupBox*>(w)->setTitle(caption);
        break;
      case ControlKind::ListBox: {
        auto* list = static_cast<QListWidget*>(w);
        const QSignalBlocker block_selection(list->selectionModel());
        QStringList items;
        for (const auto& item : c.items) items << QString::fromStdString(item);
        QStringList current;
        for (int i = 0; i < list->count(); ++i) current << list->item(i)->text();
        if (current != items) {
          list->clear();
          list->addItems(items);
        }
        if (c.item_index < 0) {
          list->clearSelection();
          list->selectionModel()->clearCurrentIndex();
        } else if (SelectedRow(list) != c.item_index) {
          list->setCurrentRow(c.item_index);
        }
        break;
      }
    }
    // A control without a width takes the size of its content, once it has its text.
    if (c.bounds.Width() <= 0) w->adjustSize();
    w->setVisible(c.visible);
  }
  for (QListWidget* list : opening) {
    if (list->isVisibleTo(form_)) list->scrollToTop();
  }
  FollowModelFocus();
}

// Qt's focus is the model's: on its control while that shows (marked, as a focus moved by
// keys is), else on the main form, which a closed panel gives the keys back to. A click
// beside the panel that took it is undone here.
void PanelViews::FollowModelFocus() {
  QWidget* target = form_;
  if (auto it = widgets_.find(engine_.controls.focus); it != widgets_.end()) {
    if (it->second->isVisibleTo(form_) && it->second->isEnabled()) target = it->second;
  }
  if (form_->window()->focusWidget() == FocusTarget(target)) return;
  if (target != form_) form_->window()->setAttribute(Qt::WA_KeyboardFocusChange);
  target->setFocus(Qt::OtherFocusReason);
}

}  // namespace tamrik::qt
