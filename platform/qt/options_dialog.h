// The engine's options dialog (F1): a desktop dialog of the engine's own, not one of the
// game's panels, in the desktop's language. Every change applies at once through the
// callback; the dialog also lists the engine's keys.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "engine/shell/options.h"
#include "platform/qt/pad_press_timer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;
class QSlider;
class QSpinBox;

namespace tamrik::qt {

class OptionsDialog final : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(OptionsDialog)

 public:
  // paused: auto-advance is chosen but a click on a message paused it.
  OptionsDialog(const EngineOptions& options, bool paused,
                std::function<void(const EngineOptions&)> apply, QWidget* parent);
  // The dialog is worked with the pad too, reading its presses from source: the D-pad's up
  // and down move between the controls, left and right change the one with the focus, A
  // ticks a box or presses a button, B or Start closes the dialog.
  void ReadPads(PadPressSource source);
  // The game's window went to this mode by itself (a screen too small for a desktop window):
  // the window control shows it, as the current choice.
  void ShowWindowMode(bool windowed);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void AnswerPad(PadButton pressed);
  void Changed();
  void ShowAutoAdvanceState();
  void FitToScreen();
  QSize AvailableRoom() const;
  void ShowKeyListWhole();

  EngineOptions options_;
  bool paused_;
  std::function<void(const EngineOptions&)> apply_;
  QComboBox* display_;
  QComboBox* scaling_;
  QComboBox* window_;
  QSlider* volume_;
  QLabel* volume_label_;
  QCheckBox* auto_advance_;
  QLabel* auto_state_;
  QSpinBox* auto_base_;
  QSpinBox* auto_char_;
  QWidget* key_list_;
  QScrollArea* key_scroll_;
  std::unique_ptr<PadPressTimer> pads_;
};

// The keys of the engine in English, as --help lists them (the dialog shows them translated).
std::string EngineKeysHelp();

}  // namespace tamrik::qt
