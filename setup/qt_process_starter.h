// Starts the installed engine as a process of its own that outlives the installer.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include "setup/installer.h"

namespace tamrik::setup {

class QtProcessStarter final : public ProcessStarter {
 public:
  bool Start(const std::string& program, const std::string& settings_folder) override {
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAMRIK_WINDIR"), QString::fromStdString(settings_folder));
    process.setProcessEnvironment(environment);
    return process.startDetached();
  }
};

}  // namespace tamrik::setup
