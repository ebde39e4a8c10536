// Qt widgets that show the engine's panels: one widget per control of the core's control
// model, placed as the model says. The widgets forward the player's actions to the core
// and take back from the model what changed, after each action and each tick. The focus
// is the model's: the keys that move it or act on a control go to the form (the core's
// input layer), and Qt's focus follows the model.
#pragma once

#include <QObject>
#include <QWidget>
#include <map>
#include <string>

#include "engine/shell/control_changes.h"

namespace tamrik {
struct Engine;
}

namespace tamrik::qt {

class PanelViews : public QObject {
 public:
  PanelViews(Engine& engine, QWidget* form);

  // Takes from the model the properties of the controls that changed since the last call
  // (of all controls after the player's action); the widgets' signals are blocked meanwhile.
  void Sync();

  // The player acted on a control; ends the application when the action ended the program.
  void Act(const std::string& name, int action, const std::string& argument = {});

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Create(QWidget* form);
  void FollowModelFocus();

  Engine& engine_;
  QWidget* form_;
  std::map<std::string, QWidget*> widgets_;
  ControlChanges changes_;
};

}  // namespace tamrik::qt
