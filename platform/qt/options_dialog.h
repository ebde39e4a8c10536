// The engine's options dialog (F1): a desktop dialog of the engine's own, not one of the
// game's panels. Every change applies at once through the callback; the dialog also lists
// the engine's keys.
#pragma once

#include <QDialog>
#include <functional>

#include "engine/shell/options.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace tamrik::qt {

class OptionsDialog final : public QDialog {
 public:
  OptionsDialog(const EngineOptions& options, std::function<void(const EngineOptions&)> apply,
                QWidget* parent);

 private:
  void Changed();

  EngineOptions options_;
  std::function<void(const EngineOptions&)> apply_;
  QComboBox* display_;
  QComboBox* scaling_;
  QComboBox* window_;
  QSlider* volume_;
  QLabel* volume_label_;
  QCheckBox* auto_advance_;
  QSpinBox* auto_base_;
  QSpinBox* auto_char_;
};

// The keys of the engine, as the dialog and --help list them.
const char* EngineKeysHelp();

}  // namespace tamrik::qt
