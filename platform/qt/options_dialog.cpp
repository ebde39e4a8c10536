#include "platform/qt/options_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "engine/input/modal_pad.h"
#include "engine/shell/options_table.h"

namespace tamrik::qt {
namespace {

struct KeyHelp {
  const char* keys;
  const char* what;
};

// The engine's keys; the translations take their words from the context "EngineKeys".
constexpr KeyHelp kKeys[] = {
    {QT_TRANSLATE_NOOP("EngineKeys", "F1"), QT_TRANSLATE_NOOP("EngineKeys", "this options dialog")},
    {QT_TRANSLATE_NOOP("EngineKeys", "Wheel up, Page Up"),
     QT_TRANSLATE_NOOP("EngineKeys", "the backlog of the last 200 message pages")},
    {QT_TRANSLATE_NOOP("EngineKeys", "In the backlog"),
     QT_TRANSLATE_NOOP("EngineKeys",
                       "wheel, arrow keys, Page Up/Down scroll; wheel down past "
                       "the end, a right click or Esc close it")},
    {QT_TRANSLATE_NOOP("EngineKeys", "A"),
     QT_TRANSLATE_NOOP("EngineKeys",
                       "auto-advance on or off (a click on a message pauses "
                       "it, A goes on)")},
    {QT_TRANSLATE_NOOP("EngineKeys", "Ctrl"), QT_TRANSLATE_NOOP("EngineKeys", "fast-forward")},
    {QT_TRANSLATE_NOOP("EngineKeys", "Enter, Space; pad A"),
     QT_TRANSLATE_NOOP("EngineKeys",
                       "a left click where the pointer stands: the message goes on, the line or "
                       "region is chosen, the panel's control acts")},
    {QT_TRANSLATE_NOOP("EngineKeys", "Esc, Backspace; pad B"),
     QT_TRANSLATE_NOOP("EngineKeys", "a right click (the picture view)")},
    {QT_TRANSLATE_NOOP("EngineKeys", "Arrow keys; D-pad, left stick"),
     QT_TRANSLATE_NOOP(
         "EngineKeys",
         "the pointer jumps to the next choice line, picture region or panel control")},
    {QT_TRANSLATE_NOOP("EngineKeys", "Right stick"),
     QT_TRANSLATE_NOOP("EngineKeys", "moves the pointer freely")},
    {QT_TRANSLATE_NOOP("EngineKeys", "Pad X, Y, Start"),
     QT_TRANSLATE_NOOP("EngineKeys", "auto-advance, the backlog, this options dialog")},
    {QT_TRANSLATE_NOOP("EngineKeys", "Pad right shoulder held"),
     QT_TRANSLATE_NOOP("EngineKeys", "fast-forward")},
    {QT_TRANSLATE_NOOP("EngineKeys", "Alt+Enter"),
     QT_TRANSLATE_NOOP("EngineKeys", "full screen or a desktop window")},
    {QT_TRANSLATE_NOOP("EngineKeys", "F12"),
     QT_TRANSLATE_NOOP("EngineKeys", "screenshot into the pictures folder")},
};

QString TrKey(const char* text) {
  return QCoreApplication::translate("EngineKeys", text);
}

}  // namespace

std::string EngineKeysHelp() {
  std::string out;
  for (const KeyHelp& k : kKeys) {
    std::string keys = k.keys;
    keys.resize(std::max<std::size_t>(keys.size() + 1, 19), ' ');
    out += "  " + keys + k.what + "\n";
  }
  return out;
}

OptionsDialog::OptionsDialog(const EngineOptions& options, bool paused,
                             std::function<void(const EngineOptions&)> apply, QWidget* parent)
    : QDialog(parent), options_(options), paused_(paused), apply_(std::move(apply)) {
  setWindowTitle(tr("tamrik options"));
  setObjectName("OptionsDialog");
  auto* form = new QFormLayout;

  display_ = new QComboBox(this);
  display_->setObjectName("DisplayCombo");
  display_->addItems({tr("Original (the settings panel's scale)"), tr("Fit to the screen"),
                      tr("Fit in whole multiples")});
  display_->setCurrentIndex(static_cast<int>(options.display));
  form->addRow(tr("Picture size"), display_);

  scaling_ = new QComboBox(this);
  scaling_->setObjectName("ScalingCombo");
  scaling_->addItems({tr("Sharp (nearest neighbour)"), tr("Smooth")});
  scaling_->setCurrentIndex(options.smooth ? 1 : 0);
  form->addRow(tr("Scaling"), scaling_);

  window_ = new QComboBox(this);
  window_->setObjectName("WindowCombo");
  window_->addItems({tr("Full screen"), tr("Desktop window")});
  window_->setCurrentIndex(options.windowed ? 1 : 0);
  form->addRow(tr("Window"), window_);

  volume_ = new QSlider(Qt::Horizontal, this);
  volume_->setObjectName("VolumeSlider");
  const OptionSpec& volume = OptionSpecOf("MusicVolume");
  volume_->setRange(volume.min, volume.max);
  volume_->setValue(options.music_volume);
  volume_label_ = new QLabel(this);
  volume_label_->setMinimumWidth(volume_label_->fontMetrics().horizontalAdvance("100 %"));
  auto* volume_row = new QHBoxLayout;
  volume_row->addWidget(volume_);
  volume_row->addWidget(volume_label_);
  form->addRow(tr("Music volume"), volume_row);

  auto_advance_ = new QCheckBox(tr("Messages go on by themselves (key A)"), this);
  auto_advance_->setObjectName("AutoAdvanceCheck");
  auto_advance_->setChecked(options.auto_advance);
  form->addRow(tr("Auto-advance"), auto_advance_);
  auto_state_ = new QLabel(this);
  auto_state_->setObjectName("AutoAdvanceState");
  form->addRow(QString(), auto_state_);
  const auto ms_spin = [this](const char* name, std::string_view key, int value) {
    auto* spin = new QSpinBox(this);
    spin->setObjectName(name);
    const OptionSpec& spec = OptionSpecOf(key);
    spin->setRange(spec.min, spec.max);
    spin->setSingleStep(10);
    spin->setSuffix(tr(" ms"));
    spin->setValue(value);
    return spin;
  };
  auto_base_ = ms_spin("AutoBaseSpin", "AutoBaseMs", options.auto_base_ms);
  auto_char_ = ms_spin("AutoCharSpin", "AutoCharMs", options.auto_char_ms);
  form->addRow(tr("Wait at least"), auto_base_);
  form->addRow(tr("plus per character"), auto_char_);

  // The key list scrolls where the screen is too low to show it whole (a handheld's).
  auto* keys = new QGroupBox(tr("Keys"), this);
  key_list_ = new QWidget;
  key_list_->setObjectName("KeyList");
  auto* key_rows = new QFormLayout(key_list_);
  key_rows->setContentsMargins(0, 0, 0, 0);
  for (const KeyHelp& k : kKeys) {
    auto* what = new QLabel(TrKey(k.what), key_list_);
    what->setWordWrap(true);
    key_rows->addRow(TrKey(k.keys), what);
  }
  key_scroll_ = new QScrollArea(keys);
  key_scroll_->setFrameShape(QFrame::NoFrame);
  key_scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  key_scroll_->setWidgetResizable(true);
  key_scroll_->setWidget(key_list_);
  (new QVBoxLayout(keys))->addWidget(key_scroll_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->setObjectName("Buttons");
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(keys, 1);  // the height beyond the controls' own goes to the key list
  layout->addWidget(buttons);

  volume_label_->setText(QString("%1 %").arg(options.music_volume));
  ShowAutoAdvanceState();
  FitToScreen();
  for (QComboBox* combo : {display_, scaling_, window_}) {
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
  }
  connect(volume_, &QSlider::valueChanged, this, [this] { Changed(); });
  connect(auto_advance_, &QCheckBox::toggled, this, [this] { Changed(); });
  for (QSpinBox* spin : {auto_base_, auto_char_}) {
    connect(spin, &QSpinBox::valueChanged, this, [this] { Changed(); });
  }
}

// The dialog opens wide enough for most key lines to fit on one line or two. Its height
// waits for the show (ShowKeyListWhole), when the translated texts are laid out.
void OptionsDialog::FitToScreen() {
  constexpr int kCharsWide = 90;
  ensurePolished();
  const int width =
      std::min(std::max(sizeHint().width(), fontMetrics().averageCharWidth() * kCharsWide),
               AvailableRoom().width());
  resize(width, std::min(sizeHint().height(), AvailableRoom().height()));
}

// The room for the dialog's client area on its screen: the work area less a title bar and
// borders, unknown until the window manager has framed the dialog.
QSize OptionsDialog::AvailableRoom() const {
  constexpr int kFrameAllowance = 48;
  const QScreen* on = parentWidget() ? parentWidget()->screen() : screen();
  const QRect work = on->availableGeometry();
  return {work.width(), std::max(1, work.height() - kFrameAllowance)};
}

// Once laid out, the dialog takes the height at which its key list shows whole (the whole
// list at the list's width without a scroll bar), within the room on the screen; on a
// smaller screen the list scrolls.
void OptionsDialog::ShowKeyListWhole() {
  const int list_width = key_scroll_->width() - 2 * key_scroll_->frameWidth();
  const int shown = key_scroll_->height() - 2 * key_scroll_->frameWidth();
  const int wanted = height() + key_list_->heightForWidth(list_width) - shown;
  const int height =
      std::min(std::max(wanted, minimumSizeHint().height()), AvailableRoom().height());
  // The scroll bar that the first layout showed narrowed the list (and so made it higher):
  // at the new height the list is measured again at its whole width.
  key_scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  resize(width(), height);
  key_scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void OptionsDialog::showEvent(QShowEvent* event) {
  // Before the dialog places itself over its parent, so that it is placed at its final size.
  if (!event->spontaneous()) ShowKeyListWhole();
  QDialog::showEvent(event);
}

void OptionsDialog::ReadPads(PadPressSource source) {
  if (!source) return;
  // A box opened over the dialog reads the pad for itself meanwhile.
  auto while_on_top = [this, source = std::move(source)] {
    return QApplication::activeModalWidget() == this ? source() : std::vector<PadButton>{};
  };
  pads_ = std::make_unique<PadPressTimer>(std::move(while_on_top),
                                          [this](PadButton b) { AnswerPad(b); });
}

void OptionsDialog::ShowWindowMode(bool windowed) {
  options_.windowed = windowed;
  const QSignalBlocker quiet(window_);
  window_->setCurrentIndex(windowed ? 1 : 0);
}

void OptionsDialog::AnswerPad(PadButton pressed) {
  // A press read before the window system has activated the dialog finds no control with
  // the focus yet: the first control takes it, as the activation would give it.
  if (!focusWidget()) focusNextPrevChild(true);
  QWidget* focused = focusWidget();
  // A key press and release on the focused control, as the keyboard would give them.
  const auto key = [focused](Qt::Key k) {
    if (!focused) return;
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QCoreApplication::sendEvent(focused, &press);
    QCoreApplication::sendEvent(focused, &release);
  };
  // Raising goes to the next item of a list and down the key list. A button has no value:
  // raising and lowering move the focus on and back.
  const bool downward = qobject_cast<QComboBox*>(focused) || focused == key_scroll_;
  auto* button = qobject_cast<QAbstractButton*>(focused);
  switch (const ModalPadAction action = ModalPadActionOf(pressed)) {
    case ModalPadAction::Close:
      reject();
      break;
    case ModalPadAction::Press:
      if (button) button->click();
      break;
    case ModalPadAction::Next:
    case ModalPadAction::Previous:
      focusNextPrevChild(action == ModalPadAction::Next);
      break;
    case ModalPadAction::Raise:
    case ModalPadAction::Lower:
      if (button && !qobject_cast<QCheckBox*>(button)) {
        focusNextPrevChild(action == ModalPadAction::Raise);
      } else {
        key((action == ModalPadAction::Raise) == downward ? Qt::Key_Down : Qt::Key_Up);
      }
      break;
    case ModalPadAction::None:
      break;
  }
}

// What auto-advance does now: the check box is the choice kept in the options file, and a
// click on a message may have paused it.
void OptionsDialog::ShowAutoAdvanceState() {
  auto_state_->setText(!options_.auto_advance ? tr("Off")
                       : paused_              ? tr("Paused by a click on a message: A goes on")
                                              : tr("Running"));
}

void OptionsDialog::Changed() {
  // A new choice ends a pause.
  if (auto_advance_->isChecked() != options_.auto_advance) paused_ = false;
  options_.display = static_cast<DisplayMode>(display_->currentIndex());
  options_.smooth = scaling_->currentIndex() == 1;
  options_.windowed = window_->currentIndex() == 1;
  options_.music_volume = volume_->value();
  options_.auto_advance = auto_advance_->isChecked();
  options_.auto_base_ms = auto_base_->value();
  options_.auto_char_ms = auto_char_->value();
  volume_label_->setText(QString("%1 %").arg(options_.music_volume));
  ShowAutoAdvanceState();
  apply_(options_);
}

}  // namespace tamrik::qt
