#include "platform/qt/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tamrik::qt {

const char* EngineKeysHelp() {
  return "  F1               this options dialog\n"
         "  mouse wheel up, Page Up   the backlog of the last 200 message pages;\n"
         "                   wheel, arrow keys and Page Up/Down scroll it; wheel down\n"
         "                   past the end, a right click or Esc close it\n"
         "  A                auto-advance on or off (any click turns it off)\n"
         "  Ctrl             fast-forward\n"
         "  Alt+Enter        full screen or a desktop window\n"
         "  F12              screenshot into the pictures folder\n";
}

OptionsDialog::OptionsDialog(const EngineOptions& options,
                             std::function<void(const EngineOptions&)> apply, QWidget* parent)
    : QDialog(parent), options_(options), apply_(std::move(apply)) {
  setWindowTitle("tamrik options");
  setObjectName("OptionsDialog");
  auto* form = new QFormLayout;

  display_ = new QComboBox(this);
  display_->setObjectName("DisplayCombo");
  display_->addItems({"Original (the settings panel's scale)", "Fit to the screen",
                      "Fit in whole multiples"});
  display_->setCurrentIndex(static_cast<int>(options.display));
  form->addRow("Picture size", display_);

  scaling_ = new QComboBox(this);
  scaling_->setObjectName("ScalingCombo");
  scaling_->addItems({"Sharp (nearest neighbour)", "Smooth"});
  scaling_->setCurrentIndex(options.smooth ? 1 : 0);
  form->addRow("Scaling", scaling_);

  window_ = new QComboBox(this);
  window_->setObjectName("WindowCombo");
  window_->addItems({"Full screen", "Desktop window"});
  window_->setCurrentIndex(options.windowed ? 1 : 0);
  form->addRow("Window", window_);

  volume_ = new QSlider(Qt::Horizontal, this);
  volume_->setObjectName("VolumeSlider");
  volume_->setRange(0, 100);
  volume_->setValue(options.music_volume);
  volume_label_ = new QLabel(this);
  volume_label_->setMinimumWidth(volume_label_->fontMetrics().horizontalAdvance("100 %"));
  auto* volume_row = new QHBoxLayout;
  volume_row->addWidget(volume_);
  volume_row->addWidget(volume_label_);
  form->addRow("Music volume", volume_row);

  auto_advance_ = new QCheckBox("Messages go on by themselves (key A)", this);
  auto_advance_->setObjectName("AutoAdvanceCheck");
  auto_advance_->setChecked(options.auto_advance);
  form->addRow("Auto-advance", auto_advance_);
  const auto ms_spin = [this](const char* name, int value) {
    auto* spin = new QSpinBox(this);
    spin->setObjectName(name);
    spin->setRange(kMinAutoMs, kMaxAutoMs);
    spin->setSingleStep(10);
    spin->setSuffix(" ms");
    spin->setValue(value);
    return spin;
  };
  auto_base_ = ms_spin("AutoBaseSpin", options.auto_base_ms);
  auto_char_ = ms_spin("AutoCharSpin", options.auto_char_ms);
  form->addRow("Wait at least", auto_base_);
  form->addRow("plus per character", auto_char_);

  auto* keys = new QLabel(QString("Keys:\n") + EngineKeysHelp(), this);
  keys->setFont(QFont("monospace"));
  keys->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(keys);
  layout->addWidget(buttons);

  volume_label_->setText(QString("%1 %").arg(options.music_volume));
  for (QComboBox* combo : {display_, scaling_, window_}) {
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
  }
  connect(volume_, &QSlider::valueChanged, this, [this] { Changed(); });
  connect(auto_advance_, &QCheckBox::toggled, this, [this] { Changed(); });
  for (QSpinBox* spin : {auto_base_, auto_char_}) {
    connect(spin, &QSpinBox::valueChanged, this, [this] { Changed(); });
  }
}

void OptionsDialog::Changed() {
  options_.display = static_cast<DisplayMode>(display_->currentIndex());
  options_.smooth = scaling_->currentIndex() == 1;
  options_.windowed = window_->currentIndex() == 1;
  options_.music_volume = volume_->value();
  options_.auto_advance = auto_advance_->isChecked();
  options_.auto_base_ms = auto_base_->value();
  options_.auto_char_ms = auto_char_->value();
  volume_label_->setText(QString("%1 %").arg(options_.music_volume));
  apply_(options_);
}

}  // namespace tamrik::qt
