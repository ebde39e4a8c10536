// The installer's logic, free of widgets: where the game goes, which files it copies in which
// order, what it records in the settings file, and how it starts the installed engine.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform.h"
#include "setup/game_copy.h"
#include "setup/game_identity.h"
#include "setup/installation.h"
#include "setup/medium.h"
#include "setup/volumes.h"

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
// The launcher finds neither a copy of the game on disk nor its medium.
inline constexpr std::string_view kInsertDisc =
    "『TAMRIK』のディスクが見つかりません。\n"
    "ディスクを入れてから、もう一度起動してください。";
// The line the final question gets when the player's saved games were kept.
inline constexpr std::string_view kSavesKept = "セーブデータはそのまま残してあります。";
// A copy of the game to disk that was cancelled, or that failed (then the reason follows).
inline constexpr std::string_view kCopyCancelled =
    "ゲームのコピーを中断しました。インストールはしていません。";
inline constexpr std::string_view kCopyFailed =
    "ゲームをコピーできませんでした。インストールはしていません。";

// The only medium found holds another game than the installed one.
inline constexpr std::string_view kOtherGame =
    "見つかったディスクは、インストールした『TAMRIK』とは別のゲームです。\n"
    "インストールしたゲームのディスクを入れてから、もう一度起動してください。";
// The line the final question gets when saved games of another game were moved aside: this,
// then the folder that now holds them.
inline constexpr std::string_view kSavesMovedAside =
    "このフォルダにあった別のゲームのセーブデータは、次のフォルダに移してあります。";

// The settings key under which the installer records where it found the medium (the game
// folder, or the disc image); the engine ignores it.
inline constexpr std::string_view kMediumKey = "MediumPath";

// Starts a program detached from the installer, as the shell's "open" does.
class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;
  // Starts program with its settings folder (TAMRIK_WINDIR) set; false when the program could
  // not be started.
  virtual bool Start(const std::string& program, const std::string& settings_folder) = 0;
};

// The chosen folder with a '/' added when it has none, then the game folder.
std::string InstallFolder(std::string chosen);

struct CopyStep {
  std::string source;
  std::string destination;
  bool executable = false;  // the engine: keeps the source's run bits
};

// The nine files of an installation in their order: DATA00, DATA01 to DATA06 and DATAFF, all
// copied from the game folder's DATA00, then this project's engine from engine.
std::vector<CopyStep> CopyPlan(const std::string& srcdir, const std::string& instdir,
                               const std::string& engine);

// Whether a slot file holds a game worth keeping: 1088 bytes that begin with the slot
// signature.
bool IsValidSlotFile(const std::string& file);
// Whether a slot file holds a game the player saved (a valid slot whose stored variable 0 is
// 0; the copies of DATA00 that an installation makes list as empty).
bool HoldsSavedGame(const std::string& file);

// Moves the player slots DATA01 to DATA06 of instdir that hold saved games into a new folder
// "SAVES-<label>" (numbered when taken) inside instdir. Returns that folder, or "" when no
// slot held a saved game; nullopt when a slot could not be moved (nothing is lost then: the
// slots not moved stay where they were).
std::optional<std::string> MoveSavesAside(const std::string& instdir, const std::string& label);

// This project's engine program: the one beside the installer's own program (an
// installation of the programs), else the one in the game folder beside it or in the
// medium's game folder (a medium that this project built). Never the original TAMRIK.EXE.
std::string EngineSource(const std::string& program_folder, const std::optional<Medium>& medium);

// Whole megabytes of a byte count, rounded towards zero (a failed query's -1 gives 0).
std::int64_t WholeMegabytes(std::int64_t bytes);
// Free bytes of the volume holding path; -1 when it cannot be read.
std::int64_t FreeBytes(const std::string& path);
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

// What a handler leaves the installer to do next.
enum class Next { Stay, End };

class Installer {
 public:
  // Installs from the game folder TAMRIK/ beside the installer's own program (program_folder,
  // ending in '/'), as it stands.
  Installer(Dialogs& dialogs, ProcessStarter& starter, const std::string& program_folder);
  // Installs from medium (none: the launcher may still find one) with the engine program.
  Installer(Dialogs& dialogs, ProcessStarter& starter, std::optional<Medium> medium,
            std::string engine);

  const std::string& srcdir() const { return srcdir_; }
  const std::string& instdir() const { return instdir_; }
  // This project's engine program that an installation copies.
  std::string engine() const;
  const std::optional<Medium>& medium() const { return medium_; }
  // The game on the medium (nullopt: no medium, or one that cannot be read).
  const std::optional<GameId>& game() const { return game_; }
  // Sets the medium, and with it the installation it goes into (the demo title's own, or
  // the player's).
  void SetMedium(std::optional<Medium> medium);
  const Installation& installation() const { return installation_; }
  std::int64_t freemb() const { return freemb_; }
  // The installation's settings file.
  std::string SettingsFile() const { return installation_.SettingsFile(); }

  // Where the launcher looks for a medium that moved (the machine's mount table by default).
  void SetMountTable(std::function<std::vector<Volume>()> mounts) { mounts_ = std::move(mounts); }
  // Told how the copy of the game to disk goes; false cancels it.
  void SetCopyProgress(CopyProgress progress) { progress_ = std::move(progress); }

  // Whether the whole game folder is copied to disk; a disc image always is.
  bool copy_to_disk() const;
  void SetCopyToDisk(bool copy) { copy_to_disk_ = copy; }
  // The copy's default: on for a disc image and a disc or removable volume.
  bool CopyToDiskByDefault() const;
  // Bytes an installation writes: the slot files, the engine and, when copying, the game.
  std::uint64_t NeededBytes();
  // Whether this run completed an installation (the install folder is recorded).
  bool installed() const { return installed_; }

  // When the settings file names an install folder that holds the engine, records the data
  // folder (the copy on disk, else a medium holding the installed game) and starts the
  // installed engine; true then (the installer ends unseen). When no data folder is found,
  // asks for the disc (or says that the disc found is another game), true too. The installed
  // demo title, found only because nothing else was, gives way to the player's installation.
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
  // Copies the game to instdir's copy folder; false (reported) when it did not complete.
  bool CopyGame();
  // The data folder a launch of the installation in exe_path uses, in this order: the game's
  // copy on disk; the recorded medium if it still holds the installed game; a medium found
  // (this installer's, a mounted volume) that holds it. Nullopt when none does; other_game
  // then tells whether a medium of another game was found.
  std::optional<std::string> LaunchDataFolder(const Installation& where,
                                              const std::string& exe_path, bool* other_game);
  // The game an install folder belongs to: its record, else (an installation from before
  // games were recorded) the game of the medium its settings file records.
  std::optional<GameId> OwnerOf(const std::string& instdir);

  Dialogs& dialogs_;
  ProcessStarter& starter_;
  std::optional<Medium> medium_;
  std::optional<GameId> game_;
  Installation installation_ = PlayerInstallation();
  std::string engine_;  // given; else looked for from program_folder_ when needed
  std::string program_folder_;
  std::string srcdir_;
  std::string instdir_;
  std::int64_t freemb_ = 0;
  std::uint64_t free_bytes_ = 0;
  std::optional<bool> copy_to_disk_;
  std::optional<std::uint64_t> game_bytes_;
  bool installed_ = false;
  std::function<std::vector<Volume>()> mounts_ = ReadMountTable;
  CopyProgress progress_ = [](std::uint64_t, std::uint64_t) { return true; };
};

}  // namespace tamrik::setup
