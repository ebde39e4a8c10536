// The installer's logic, free of widgets: where the game goes, which files it copies in which
// order, what it records in the settings file, and how it starts the installed engine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform.h"

namespace tamrik::setup {

// The engine program's file name, in the medium's game folder and in the install folder.
std::string_view EngineFile();

// The game folder's name on the medium and inside the chosen folder.
inline constexpr std::string_view kGameFolder = "TAMRIK/";
// The start-up slot file on the medium, the source of every slot file installed.
inline constexpr std::string_view kStartupSlot = "DATA00";

// Texts the installer shows.
inline constexpr std::string_view kTitle = "『TAMRIK』セットアップ・プログラム";
inline constexpr std::string_view kNoSpace = "インストール先の空き容量が足りません。";
inline constexpr std::string_view kNotFoundSuffix = "　が見つかりません。";
inline constexpr std::string_view kCannotWrite = "ファイルを書き込むことが出来ません。";
inline constexpr std::string_view kFinished =
    "インストールは正常に終了しました。\nすぐに『TAMRIK』を起動しますか？";
inline constexpr std::string_view kAbort = "インストールを中断します。";
// The installation question is kConfirmPrefix + install folder + kConfirmSuffix.
inline constexpr std::string_view kConfirmPrefix = "『TAMRIK』を  ";
inline constexpr std::string_view kConfirmSuffix = "  にインストールします。";
// A read or write that fails once the file is open: this line, then the file and the reason.
inline constexpr std::string_view kFileError = "ファイルの読み書きでエラーが起きました。";
// The installed engine that cannot be started: its path, then this.
inline constexpr std::string_view kCannotStartSuffix = "　を起動できません。";

// Starts a program detached from the installer, as the shell's "open" does.
class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;
  // False when the program could not be started.
  virtual bool Start(const std::string& program) = 0;
};

// The chosen folder with a '/' added when it has none, then the game folder.
std::string InstallFolder(std::string chosen);

struct CopyStep {
  std::string source;
  std::string destination;
  bool executable = false;  // the engine: keeps the source's run bits
};

// The nine files of an installation in their order: DATA00, DATA01 to DATA06 and DATAFF, all
// copied from the medium's DATA00, then the engine.
std::vector<CopyStep> CopyPlan(const std::string& srcdir, const std::string& instdir);

// Whole megabytes of a byte count, rounded towards zero (a failed query's -1 gives 0).
std::int64_t WholeMegabytes(std::int64_t bytes);
// Free megabytes of the volume holding path; 0 when it cannot be read.
std::int64_t FreeMegabytes(const std::string& path);
// The free-space line under the drive box.
std::string FreeSpaceText(std::int64_t freemb);

enum class CopyResult {
  Copied,
  SourceMissing,  // the source cannot be opened
  CannotCreate,   // the destination cannot be created
  ReadError,      // the source fails while it is read
  WriteError,     // the destination fails while it is written or put in place
};

// Copies src to dst through a temporary file beside dst that is renamed over dst once
// complete, so dst is never left half written. With executable, dst gets src's run bits.
// On a read or write error, error (when given) receives the system's reason.
CopyResult CopyFileWhole(const std::string& src, const std::string& dst, bool executable,
                         std::string* error = nullptr);

// The folder that holds the medium's game folder: the installer's own folder on a medium;
// for an installer installed into <prefix>/bin, whose medium is installed into
// <prefix>/share/tamrik/, that folder instead. Ends in '/'.
std::string MediumFolder(const std::string& program_folder);

// What a handler leaves the installer to do next.
enum class Next { Stay, End };

class Installer {
 public:
  // program_folder: the folder of the installer's own program, ending in '/'.
  Installer(Dialogs& dialogs, ProcessStarter& starter, const std::string& program_folder);

  const std::string& srcdir() const { return srcdir_; }
  const std::string& instdir() const { return instdir_; }
  std::int64_t freemb() const { return freemb_; }
  // The settings file, in the settings folder.
  static std::string SettingsFile();

  // When the settings file names an install folder, records the medium's game folder as the
  // data folder and starts the installed engine; true then (the installer ends unseen).
  bool StartGame();
  // Reads the free space of the volume whose root is shown in the drive box.
  void UpdateFreeSpace(const std::string& drive_root);
  // The Start button, with the folder selected in the folder list.
  Next Button1Click(const std::string& chosen_folder);
  // The abort button.
  Next Button2Click();
  // Copies one file and reports a failure to the player. Done: go on with the next file;
  // Stop: the handler stops and the form stays; End: the installer ends.
  enum class Copy { Done, Stop, End };
  Copy CopyOneFile(const std::string& src, const std::string& dst, bool executable = false);

 private:
  Dialogs& dialogs_;
  ProcessStarter& starter_;
  std::string srcdir_;
  std::string instdir_;
  std::int64_t freemb_ = 0;
};

}  // namespace tamrik::setup
