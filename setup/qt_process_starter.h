// Starts the installed engine as a process of its own that outlives the installer.
#pragma once

#include <QProcess>
#include <QString>

#include "setup/installer.h"

namespace tamrik::setup {

class QtProcessStarter final : public ProcessStarter {
 public:
  bool Start(const std::string& program) override {
    return QProcess::startDetached(QString::fromStdString(program), {});
  }
};

}  // namespace tamrik::setup
