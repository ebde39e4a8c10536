// tamrik: the game engine. It reads no command-line arguments but --help and --version.
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstring>
#include <iostream>

#include "engine/shell/engine.h"
#include "engine/shell/options.h"
#include "engine/shell/startup.h"
#include "platform/portable/bmp_image_loader.h"
#include "platform/qt/main_form.h"
#include "platform/qt/options_dialog.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/translations.h"
#include "platform/sdl_mixer/sdl_media_player.h"
#include "tamrik/version.h"

// Answers --help and --version before any QApplication exists, so both work without a display.
// Otherwise it builds the form and the platform services, hands the engine pointers to them,
// starts the engine, and only then shows the window and starts the tick timer. The locals are
// destroyed in reverse order, so the engine goes before the services it points to.
int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::cout << "usage: tamrik\n\nPlays the game whose data folder the settings file MORVANE.INI\n"
                 "names (written by setup). Save slots live beside this program.\n\n"
                 "Keys:\n"
              << tamrik::qt::EngineKeysHelp()
              << "\nThe engine's own options (F1) are kept in tamrik.ini in the settings folder\n"
                 "($TAMRIK_WINDIR, else $XDG_CONFIG_HOME, else ~/.config):\n"
              << tamrik::OptionsFileHelp();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "tamrik " << tamrik::kVersion << "\n";
    return 0;
  }
  QApplication app(argc, argv);
  tamrik::qt::Translations translations;
  translations.Use(QLocale::system());
  QApplication::setApplicationDisplayName("『TAMRIK』");
  QApplication::setApplicationName("tamrik — free engine, game data © its authors");

  using namespace tamrik;
  // The player's options, read once: the window's mode and size, and the engine's.
  const EngineOptions player_options = LoadOptions(OptionsFile());
  // Needs the QApplication above: the constructor reads the screen's size and installs an event
  // filter on the application.
  qt::MainForm form(qt::WindowModeOf(player_options));
  portable::BmpImageLoader images;
  qt::QtTextRenderer text;
  qt::QtTextCodec codec;
  qt::QtDialogs dialogs;
  sdl::SdlMediaPlayer media;
  qt::RealClock clock;
  // The form fills two of the platform's roles, hence its address twice.
  Platform platform{&images, &text, &codec, &dialogs, &media, &form, &form, &clock};
  Engine engine(platform);

  ApplyOptions(engine, player_options);

  StartupOptions options;
  std::string exe = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath().toStdString();
  // absolutePath has no trailing slash: /opt/game/tamrik gives /opt/game/.
  options.exe_folder = exe + "/";
  // A failed start returns the engine's exit code before any window shows or the event loop runs.
  if (!FormCreate(engine, options)) return engine.shell.exit_code;
  // Must precede ShowInMode, whose fallback to full screen saves the options only when an engine
  // is attached.
  form.Attach(engine);
  dialogs.SetParent(&form);
  dialogs.SetPadPresses([&form] { return form.TakePadPressesForBox(); });
  form.ShowInMode();
  form.StartTimer();
  return QApplication::exec();
}
