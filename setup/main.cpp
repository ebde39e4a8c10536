// setup: installs the game from its medium, and once installed starts it without a window.
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/qt/qt_dialogs.h"
#include "setup/installer.h"
#include "setup/main_form.h"
#include "setup/qt_process_starter.h"
#include "tools/version.h"

namespace {

constexpr const char* kUsage =
    "usage: setup [--screenshot FILE.png]\n"
    "\n"
    "Installs the game from the folder TAMRIK/ beside this program (when installed into\n"
    "PREFIX/bin: PREFIX/share/tamrik/TAMRIK/) into a folder you choose\n"
    "and records it in the settings file MORVANE.INI. Once the game is installed, it records\n"
    "this medium's TAMRIK/ as the data folder and starts the installed game without a window.\n"
    "\n"
    "  --screenshot FILE.png  show the form, save a picture of it and end (for checks)\n"
    "  --help, --version\n";

}  // namespace

int main(int argc, char** argv) {
  const char* screenshot = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::cout << kUsage;
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << "setup " << tamrik::kVersion << "\n";
      return 0;
    }
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
      continue;
    }
    std::cerr << kUsage;
    return 2;
  }

  using namespace tamrik;
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(
      QString::fromUtf8(setup::kTitle.data(), setup::kTitle.size()));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tamrik-setup")));
  qt::QtDialogs dialogs;
  setup::QtProcessStarter starter;
  setup::Installer installer(
      dialogs, starter, setup::MediumFolder(QApplication::applicationDirPath().toStdString()));
  setup::TForm1 form(installer);
  if (form.StartGame()) return 0;  // installed: the game was started, no window shown

  dialogs.SetParent(&form);
  form.show();
  if (screenshot) {
    QTimer::singleShot(1000, &form, [&form, screenshot] {
      const bool saved = form.grab().save(QString::fromLocal8Bit(screenshot), "PNG");
      QCoreApplication::exit(saved ? 0 : 1);
    });
  }
  return QApplication::exec();
}
