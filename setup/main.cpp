// setup: installs the game from its medium, and once installed starts it without a window.
#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "engine/platform/files.h"
#include "platform/qt/qt_dialogs.h"
#include "setup/console_dialogs.h"
#include "setup/installer.h"
#include "setup/main_form.h"
#include "setup/medium.h"
#include "setup/qt_process_starter.h"
#include "tamrik/version.h"

namespace {

namespace fs = std::filesystem;
using namespace tamrik;

// Goes to standard output for --help, and to standard error with exit status 2 when the command
// line is not understood. The order of media it describes is the one setup::FindMedium follows, so
// the two change together.
constexpr const char* kUsage =
    "usage: tamrik-setup [MEDIUM] [--reinstall] [--screenshot FILE.png]\n"
    "       tamrik-setup --install DIR [MEDIUM] [--copy]\n"
    "       tamrik-setup --medium-info MEDIUM\n"
    "(On the distribution medium this program is setup, beside the game folder TAMRIK/.)\n"
    "\n"
    "Installs the game from its medium into a folder you choose and records it in the\n"
    "settings file MORVANE.INI; once the game is installed, starts it without a window.\n"
    "A MEDIUM named is always offered for installation, never started in its place: the\n"
    "form tells what is already installed and where.\n"
    "The medium is, in this order: MEDIUM (a folder holding TAMRIK/, the TAMRIK/ folder\n"
    "itself, or a disc image), the folder TAMRIK/ beside this program, a mounted volume\n"
    "holding TAMRIK/DATA00, the demo title installed with the programs; else a dialog asks.\n"
    "Disc images are read in place: ISO 9660 (.iso) and raw images BIN/CUE, CCD/IMG (with\n"
    "or without SUB) and MDF/MDS.\n"
    "The original TAMRIK.EXE is never copied or started: this project's engine is installed.\n"
    "\n"
    "  --install DIR          install into DIR/TAMRIK/ without a window (messages go to\n"
    "                         standard error; exit status 0 on success, 1 on failure)\n"
    "  --copy                 copy the whole game to disk (always done for a disc image)\n"
    "  --medium-info MEDIUM   print what MEDIUM holds and end\n"
    "  --reinstall            show the installer's form even when the game is installed\n"
    "  --screenshot FILE.png  show the form, save a picture of it and end (for checks)\n"
    "  --help, --version\n";

// The folder of this program, ending in '/'.
std::string ProgramFolder() {
  // The kernel's link names the running executable however it was started and whatever the current
  // directory is. When the link cannot be read, the current directory stands in.
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("./") : self.parent_path().string() + "/";
}

// Reads the mount table anew on each call. When a path was given, FindMedium tries that path
// alone, so a wrong MEDIUM ends in an error text and not in some other medium being picked up.
std::optional<setup::Medium> Discover(const std::optional<std::string>& given, std::string* error) {
  return setup::FindMedium({ProgramFolder(), given, setup::ReadMountTable()}, error);
}

// Returns the process's exit status: 1 when path holds no game, 0 once the facts are printed.
// Nothing is installed or recorded.
int MediumInfo(const std::string& path) {
  std::string error;
  const auto medium = setup::OpenMedium(path, setup::MediumOrigin::CommandLine, &error);
  if (!medium) {
    std::cerr << "setup: " << error << "\n";
    return 1;
  }
  const bool image = medium->kind == setup::MediumKind::Image;
  // GameFiles leaves both engines out of its list, so the size printed is that of the files a copy
  // would take, not of the whole medium.
  const auto files = setup::GameFiles(*medium, &error);
  // An image has two paths, the image file and the folder inside it, printed joined by a colon:
  // disc.iso with the inner folder TAMRIK/ gives "disc.iso:TAMRIK/".
  std::cout << "kind: " << (image ? "disc image" : "folder") << "\n"
            << "game folder: " << (image ? medium->path + ":" + medium->inner : medium->path)
            << "\n"
            << "size: " << (files ? setup::TotalSize(*files) : 0) << " bytes\n"
            << "original engine: "
            << (medium->original_engine ? "yes (TAMRIK.EXE, never copied or started)" : "no")
            << "\n"
            << "removable: " << (medium->removable ? "yes" : "no") << "\n";
  return 0;
}

// A scripted installation into dir: the steps and checks of the form's Start button.
int InstallWithoutWindow(const std::string& dir, const std::optional<std::string>& given,
                         bool copy) {
  std::string error;
  auto medium = Discover(given, &error);
  if (!medium) {
    std::cerr << "setup: " << error << "\n";
    return 1;
  }
  std::error_code ec;
  // The target is made before UpdateFreeSpace and Button1Click are given it. An error here is not
  // reported at once; what counts in the end is installer.installed().
  fs::create_directories(dir, ec);
  setup::ConsoleDialogs dialogs;
  setup::QtProcessStarter starter;
  setup::Installer installer(dialogs, starter, medium,
                             setup::EngineSource(ProgramFolder(), medium));
  // Set only on request: without --copy the installer's own choice stands, and passing false here
  // would override it.
  if (copy) installer.SetCopyToDisk(true);
  installer.TellAboutNamedMedium(setup::kNamedInstallingNow);
  // Starts at -1, a value no tenth can have, so that the first call prints even at 0 %.
  int shown = -1;
  installer.SetCopyProgress([&shown](std::uint64_t done, std::uint64_t total) {
    // Rounds down to whole tenths, so a line is printed when the tenth changes and not for each
    // block: 350 of 1000 bytes gives 3, shown as 30 %. A total of zero counts as finished and
    // avoids dividing by zero.
    const int tenth = total ? static_cast<int>(done * 10 / total) : 10;
    if (tenth != shown) std::cerr << "setup: copying the game: " << tenth * 10 << " %\n";
    shown = tenth;
    // True lets the copy go on. The form's callback returns false here when the player cancels; a
    // scripted run has nobody to ask.
    return true;
  });
  installer.UpdateFreeSpace(dir);
  // Runs the same step as the form's Start button, with a path made absolute against the current
  // directory. Its return value only matters to a window, so success is read from installed()
  // below.
  installer.Button1Click(fs::absolute(dir, ec).string());
  if (!installer.installed()) return 1;
  std::cout << "installed into " << installer.instdir() << " from " << medium->path << "\n";
  return 0;
}

// Asks the player for the medium when none was found: a disc image, or DATA00 in the game
// folder. Nullopt when the player gives up.
std::optional<setup::Medium> AskForMedium(Dialogs& dialogs) {
  // Repeats until a choice opens as a medium or the file dialog is cancelled, which returns an
  // empty name.
  for (;;) {
    const QString chosen = QFileDialog::getOpenFileName(
        nullptr, QString::fromUtf8("『TAMRIK』のディスクを指定してください"), QDir::homePath(),
        QString::fromUtf8(
            "ディスクイメージ・DATA00 (*.iso *.ISO *.cue *.CUE *.bin *.BIN *.ccd *.CCD *.img "
            "*.IMG *.mds *.MDS *.mdf *.MDF DATA00 data00);;すべてのファイル (*)"));
    if (chosen.isEmpty()) return std::nullopt;
    std::string path = chosen.toStdString();
    // OpenMedium takes anything that is not a folder for a disc image, so a chosen DATA00 is
    // replaced by the folder holding it: /mnt/TAMRIK/DATA00 is opened as /mnt/TAMRIK/.
    if (fs::path(path).filename() == "DATA00" || fs::path(path).filename() == "data00") {
      path = FolderOf(path);
    }
    std::string error;
    if (auto medium = setup::OpenMedium(path, setup::MediumOrigin::Chosen, &error)) return medium;
    dialogs.Show(DialogKind::Error, "選んだ場所に『TAMRIK』のゲームが見つかりません。\n" + error,
                 {DialogButton::OK});
  }
}

}  // namespace

// Reads the whole command line first, then picks one mode: medium information, installation
// without a window, or the form. The exit status is 2 for a command line it does not accept and 1
// for a failure; a player who gives up the search for a medium gets 0.
int main(int argc, char** argv) {
  const char* screenshot = nullptr;
  std::optional<std::string> install_dir, medium_info, given;
  bool copy = false, reinstall = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--version") {
      std::cout << "setup " << tamrik::kVersion << "\n";
      return 0;
    }
    // An option that takes a value matches only when another argument follows. A trailing
    // --install therefore falls through to the usage text, as do unknown options, an empty
    // argument and a second MEDIUM.
    if (arg == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (arg == "--install" && i + 1 < argc) {
      install_dir = argv[++i];
    } else if (arg == "--medium-info" && i + 1 < argc) {
      medium_info = argv[++i];
    } else if (arg == "--copy") {
      copy = true;
    } else if (arg == "--reinstall") {
      reinstall = true;
    } else if (!arg.empty() && arg[0] != '-' && !given) {
      given = arg;
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  // This mode and --install return before QApplication is constructed, so they do not need a
  // display. --medium-info brings its own path, hence a separate MEDIUM beside it is refused.
  if (medium_info) return given ? (std::cerr << kUsage, 2) : MediumInfo(*medium_info);
  if (install_dir) return InstallWithoutWindow(*install_dir, given, copy);
  // In the form the copy is chosen with the check box, so --copy without --install is an error.
  if (copy) {
    std::cerr << kUsage;
    return 2;
  }

  QApplication app(argc, argv);
  // Buttons and dialogs read as on a Japanese desktop when Qt's translation is installed.
  QTranslator japanese;
  // A failed load just leaves Qt's own texts. installTranslator does not take ownership, so the
  // translator is a local of main that lives until the event loop has ended.
  if (japanese.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                    QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&japanese);
  }
  QApplication::setApplicationDisplayName(
      QString::fromUtf8(setup::kTitle.data(), setup::kTitle.size()));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tamrik-setup")));
  qt::QtDialogs dialogs;
  setup::QtProcessStarter starter;
  std::string error;
  std::optional<setup::Medium> medium = Discover(given, &error);
  // Only a medium that was named is an error at this point. When none was named, the installed
  // game may still start without one, and otherwise the player is asked below.
  if (given && !medium) {
    dialogs.Show(DialogKind::Error, "『TAMRIK』のゲームが見つかりません。\n" + error,
                 {DialogButton::OK});
    return 1;
  }
  setup::Installer installer(dialogs, starter, medium,
                             setup::EngineSource(ProgramFolder(), medium));
  setup::TForm1 form(installer);
  // Comes before AskForMedium so that a player whose game is installed is not asked for a disc
  // first. It also sets the form's folder and position, which the window needs if it is shown
  // after all.
  if (form.StartGame(reinstall)) return 0;  // installed: the game was started, no window shown

  if (!installer.medium()) {
    installer.SetMedium(AskForMedium(dialogs));
    if (!installer.medium()) return 0;
  }
  // The constructor showed the medium known at that time; AskForMedium may have supplied another
  // since.
  form.ShowMedium();
  dialogs.SetParent(&form);
  form.show();
  if (screenshot) {
    // The second's wait gives the folder model time to list folders in the background before the
    // picture is taken. The exit status tells whether the file was written.
    QTimer::singleShot(1000, &form, [&form, screenshot] {
      const bool saved = form.grab().save(QString::fromLocal8Bit(screenshot), "PNG");
      QCoreApplication::exit(saved ? 0 : 1);
    });
  }
  return QApplication::exec();
}
