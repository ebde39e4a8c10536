#include "setup/installer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/platform/files.h"
#include "engine/platform/profile.h"
#include "engine/shell/paths.h"

namespace tamrik::setup {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kProfileBuffer = 300;
constexpr std::uint64_t kSlotFileSize = 1088;

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder;
}

std::string Reason(int error_number) {
  return std::generic_category().message(error_number);
}

CopyResult Fail(CopyResult result, std::string* error, int error_number) {
  if (error) *error = Reason(error_number);
  return result;
}

}  // namespace

std::string_view EngineFile() {
  return TAMRIK_ENGINE_FILE;
}

std::string InstallFolder(std::string chosen) {
  return WithSlash(std::move(chosen)) + std::string(kGameFolder);
}

std::vector<CopyStep> CopyPlan(const std::string& srcdir, const std::string& instdir,
                               const std::string& engine) {
  const std::string slot = srcdir + std::string(kStartupSlot);
  std::vector<CopyStep> plan;
  for (const char* name :
       {"DATA00", "DATA01", "DATA02", "DATA03", "DATA04", "DATA05", "DATA06", "DATAFF"}) {
    plan.push_back({slot, instdir + name, false});
  }
  plan.push_back({engine, instdir + std::string(EngineFile()), true});
  return plan;
}

bool IsValidSlotFile(const std::string& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) != kSlotFileSize || ec)
    return false;
  const auto head = ReadWholeFile(file, 8);
  return head && HasSlotSignature(*head);
}

bool HoldsSavedGame(const std::string& file) {
  if (!IsValidSlotFile(file)) return false;
  const auto slot = ReadWholeFile(file, kSlotFileSize);
  constexpr std::size_t kWork0 = 64;  // the stored variable 0, little-endian
  return slot && (*slot)[kWork0] == 0 && (*slot)[kWork0 + 1] == 0;
}

std::optional<std::string> MoveSavesAside(const std::string& instdir, const std::string& label) {
  std::vector<std::string> saved;
  for (const char* name : {"DATA01", "DATA02", "DATA03", "DATA04", "DATA05", "DATA06"}) {
    if (HoldsSavedGame(instdir + name)) saved.push_back(name);
  }
  if (saved.empty()) return std::string();
  std::error_code ec;
  std::string aside = instdir + "SAVES-" + label + "/";
  for (int n = 2; fs::exists(aside, ec); ++n) {
    aside = instdir + "SAVES-" + label + "-" + std::to_string(n) + "/";
  }
  if (!fs::create_directory(aside, ec)) return std::nullopt;
  for (const std::string& name : saved) {
    fs::rename(instdir + name, aside + name, ec);
    if (ec) return std::nullopt;
  }
  return aside;
}

std::string EngineSource(const std::string& program_folder, const std::optional<Medium>& medium) {
  const std::string beside = WithSlash(program_folder) + std::string(EngineFile());
  const std::string own_medium =
      WithSlash(program_folder) + std::string(kGameFolder) + std::string(EngineFile());
  std::error_code ec;
  if (fs::is_regular_file(beside, ec)) return beside;
  if (fs::is_regular_file(own_medium, ec)) return own_medium;
  if (medium && medium->kind == MediumKind::Folder && medium->our_engine) {
    return medium->path + std::string(EngineFile());
  }
  // Missing: reported with the path where it belongs when the copy reaches it.
  return fs::is_directory(WithSlash(program_folder) + std::string(kGameFolder), ec) ? own_medium
                                                                                    : beside;
}

std::int64_t WholeMegabytes(std::int64_t bytes) {
  return bytes / (1024 * 1024);
}

std::int64_t FreeBytes(const std::string& path) {
  std::error_code ec;
  const fs::space_info info = fs::space(path, ec);
  if (ec || info.available == static_cast<std::uintmax_t>(-1)) return -1;
  const auto cap = static_cast<std::uintmax_t>(std::numeric_limits<std::int64_t>::max());
  return static_cast<std::int64_t>(std::min(info.available, cap));
}

std::int64_t FreeMegabytes(const std::string& path) {
  return WholeMegabytes(FreeBytes(path));
}

std::string FreeSpaceText(std::int64_t freemb) {
  return std::to_string(freemb) + " Mbytes Free,";
}

CopyResult CopyFileWhole(const std::string& src, const std::string& dst, bool executable,
                         std::string* error) {
  // Data from a medium is found in any letter case; the engine is ours, by its exact name.
  const std::string source = executable ? src : ResolvePath(src);
  std::vector<std::uint8_t> data;
  {
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) return CopyResult::SourceMissing;
    std::uint8_t buf[65536];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, in)) > 0) data.insert(data.end(), buf, buf + got);
    const int read_errno = errno;
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return Fail(CopyResult::ReadError, error, read_errno);
  }

  const std::string temp = dst + ".tmp";
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) return CopyResult::CannotCreate;
  int write_errno = 0;
  bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), out) == data.size();
  if (ok) ok = std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
  if (!ok) write_errno = errno;
  if (std::fclose(out) != 0 && ok) {
    ok = false;
    write_errno = errno;
  }
  std::error_code ec;
  if (ok && executable) {
    constexpr fs::perms run_bits =
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const fs::perms from = fs::status(source, ec).permissions() & run_bits;
    if (!ec) fs::permissions(temp, from, fs::perm_options::add, ec);
    if (ec) {
      ok = false;
      write_errno = ec.value();
    }
  }
  if (!ok) {
    std::remove(temp.c_str());
    return Fail(CopyResult::WriteError, error, write_errno);
  }
  fs::rename(temp, dst, ec);
  if (ec) {
    std::remove(temp.c_str());
    return Fail(CopyResult::WriteError, error, ec.value());
  }
  return CopyResult::Copied;
}

Installer::Installer(Dialogs& dialogs, ProcessStarter& starter, const std::string& program_folder)
    : dialogs_(dialogs), starter_(starter), program_folder_(WithSlash(program_folder)) {
  Medium beside;
  beside.path = program_folder_ + std::string(kGameFolder);
  beside.origin = MediumOrigin::BesideProgram;
  SetMedium(beside);
}

std::string Installer::engine() const {
  return engine_.empty() ? EngineSource(program_folder_, medium_) : engine_;
}

Installer::Installer(Dialogs& dialogs, ProcessStarter& starter, std::optional<Medium> medium,
                     std::string engine)
    : dialogs_(dialogs), starter_(starter), engine_(std::move(engine)) {
  SetMedium(std::move(medium));
}

void Installer::SetMedium(std::optional<Medium> medium) {
  medium_ = std::move(medium);
  game_ = medium_ ? IdentifyGame(*medium_) : std::nullopt;
  installation_ = InstallationFor(game_ && game_->demo);
  srcdir_ = medium_ && medium_->kind == MediumKind::Folder ? medium_->path : std::string();
  game_bytes_.reset();
}

bool Installer::copy_to_disk() const {
  if (medium_ && medium_->kind == MediumKind::Image) return true;
  return copy_to_disk_.value_or(CopyToDiskByDefault());
}

bool Installer::CopyToDiskByDefault() const {
  return medium_ && (medium_->kind == MediumKind::Image || medium_->removable);
}

std::uint64_t Installer::NeededBytes() {
  std::error_code ec;
  const std::uintmax_t engine = fs::file_size(this->engine(), ec);
  std::uint64_t needed = 8 * kSlotFileSize + (ec ? 0 : engine);
  if (copy_to_disk() && medium_) {
    if (!game_bytes_) {
      const auto files = GameFiles(*medium_);
      game_bytes_ = files ? TotalSize(*files) : 0;
    }
    needed += *game_bytes_;
  }
  return needed;
}

std::optional<GameId> Installer::OwnerOf(const std::string& instdir) {
  if (auto recorded = RecordedGame(instdir)) return recorded;
  for (const Installation& where : {installation_, InstallationFor(!installation_.demo)}) {
    const std::string settings = where.SettingsFile();
    if (ReadProfileString(settings, kSettingsSection, "ExePath", "x", kProfileBuffer) != instdir) {
      continue;
    }
    const std::string medium =
        ReadProfileString(settings, kSettingsSection, kMediumKey, "x", kProfileBuffer);
    if (auto found = OpenMedium(medium, MediumOrigin::Recorded)) return IdentifyGame(*found);
  }
  return std::nullopt;
}

std::optional<std::string> Installer::LaunchDataFolder(const Installation& where,
                                                       const std::string& exe_path,
                                                       bool* other_game) {
  if (auto copy = GameFolderIn(exe_path + std::string(kGameCopyFolder))) return copy;
  const std::optional<GameId> owner = OwnerOf(exe_path);
  // Whether a medium holds the installed game. An installation that recorded no game takes
  // a medium of its kind (the demo title for the demo's, another game for the player's) and
  // records it from then on.
  const auto plays = [&](const Medium& m) {
    if (m.kind != MediumKind::Folder) return false;  // an image plays from its copy on disk
    const std::optional<GameId> id = IdentifyGame(m);
    if (!id) return false;
    const bool same = owner ? *id == *owner : id->demo == where.demo;
    if (!same) {
      *other_game = true;
      return false;
    }
    if (!owner) RecordGame(exe_path, *id);
    return true;
  };
  const std::string settings = where.SettingsFile();
  const std::string recorded =
      ReadProfileString(settings, kSettingsSection, kMediumKey, "x", kProfileBuffer);
  if (recorded != "x") {
    if (auto m = OpenMedium(recorded, MediumOrigin::Recorded); m && plays(*m)) return m->path;
  }
  std::vector<Medium> found;
  if (medium_) found.push_back(*medium_);
  for (Medium& m : FindAllOnMountedVolumes(mounts_())) found.push_back(std::move(m));
  for (const Medium& m : found) {
    if (!plays(m)) continue;
    if (m.path != recorded) WriteProfileString(settings, kSettingsSection, kMediumKey, m.path);
    return m.path;
  }
  return std::nullopt;
}

namespace {

// The install folder that where's settings file records, when its engine is still there.
std::optional<std::string> InstalledFolder(const Installation& where) {
  const std::string exe_path =
      ReadProfileString(where.SettingsFile(), kSettingsSection, "ExePath", "x", kProfileBuffer);
  std::error_code ec;
  // An install folder without its engine is an installation that is gone: install again.
  if (exe_path == "x" || !fs::exists(exe_path + std::string(EngineFile()), ec)) return std::nullopt;
  return exe_path;
}

}  // namespace

bool Installer::StartGame() {
  Installation where = installation_;
  if (where.demo && medium_ && medium_->origin == MediumOrigin::InstalledDemo &&
      InstalledFolder(PlayerInstallation())) {
    where = PlayerInstallation();
  }
  const std::optional<std::string> exe_path = InstalledFolder(where);
  if (!exe_path) return false;
  bool other_game = false;
  const std::optional<std::string> data = LaunchDataFolder(where, *exe_path, &other_game);
  if (!data) {
    dialogs_.Show(DialogKind::Error, other_game ? kOtherGame : kInsertDisc, {DialogButton::OK});
    return true;
  }
  // The engine refuses to start without its data folder, so a settings file that cannot take
  // it (and does not hold it already) is reported rather than starting a game that fails.
  const std::string settings = where.SettingsFile();
  if (!WriteProfileString(settings, kSettingsSection, "DatPath", *data) &&
      ReadProfileString(settings, kSettingsSection, "DatPath", "x", kProfileBuffer) != *data) {
    dialogs_.Show(DialogKind::Error, std::string(kFileError) + "\n" + settings, {DialogButton::OK});
    return true;
  }
  const std::string engine = *exe_path + std::string(EngineFile());
  if (!starter_.Start(engine, where.settings_folder())) {
    dialogs_.Show(DialogKind::Error, engine + std::string(kCannotStartSuffix), {DialogButton::OK});
  }
  return true;
}

void Installer::UpdateFreeSpace(const std::string& drive_root) {
  const std::int64_t bytes = FreeBytes(drive_root);
  freemb_ = WholeMegabytes(bytes);
  free_bytes_ = bytes < 0 ? 0 : static_cast<std::uint64_t>(bytes);
}

bool Installer::CopyGame() {
  const std::string copy = instdir_ + std::string(kGameCopyFolder);
  std::string reason;
  switch (CopyGameToDisk(*medium_, copy, progress_, &reason)) {
    case GameCopyResult::Copied:
      srcdir_ = copy;
      return true;
    case GameCopyResult::Cancelled:
      dialogs_.Show(DialogKind::Information, kCopyCancelled, {DialogButton::OK});
      break;
    case GameCopyResult::Failed:
      dialogs_.Show(DialogKind::Error, std::string(kCopyFailed) + "\n" + reason,
                    {DialogButton::OK});
      break;
  }
  return false;
}

Next Installer::Button1Click(const std::string& chosen_folder) {
  instdir_ = InstallFolder(chosen_folder);
  installed_ = false;
  game_ = medium_ ? IdentifyGame(*medium_) : std::nullopt;  // as the medium stands now
  if (freemb_ <= 0 || free_bytes_ < NeededBytes()) {
    dialogs_.Show(DialogKind::Error, kNoSpace, {DialogButton::OK});
    return Next::End;
  }
  const std::string question = std::string(kConfirmPrefix) + instdir_ + std::string(kConfirmSuffix);
  if (dialogs_.Show(DialogKind::Information, question, {DialogButton::OK, DialogButton::Cancel}) !=
      DialogButton::OK) {
    return Next::Stay;
  }
  // One level only; a folder that cannot be made shows up as the first copy's write error.
  std::error_code ec;
  const bool made = fs::create_directory(instdir_, ec);
  // Saved games of another game are never taken as this game's: they move aside first.
  std::string aside;
  if (const std::optional<GameId> owner = OwnerOf(instdir_);
      owner && game_ && !(*owner == *game_)) {
    const std::optional<std::string> moved = MoveSavesAside(instdir_, GameLabel(*owner));
    if (!moved) {
      dialogs_.Show(DialogKind::Error, std::string(kFileError) + "\n" + instdir_,
                    {DialogButton::OK});
      return Next::Stay;
    }
    aside = *moved;
  }
  if (copy_to_disk() && medium_) {
    if (!fs::is_directory(instdir_, ec)) {  // as the first file's copy would find it
      dialogs_.Show(DialogKind::Error, kCannotWrite, {DialogButton::OK});
      return Next::End;
    }
    if (!CopyGame()) {
      if (made) fs::remove(instdir_, ec);  // only when still empty
      return Next::Stay;
    }
  } else if (medium_) {
    srcdir_ = medium_->path;
  }
  int kept = 0;
  for (const CopyStep& step : CopyPlan(srcdir_, instdir_, engine())) {
    // The player's saved games stay; a slot that holds none becomes a copy of DATA00.
    const std::string name = fs::path(step.destination).filename().string();
    const bool player_slot = name >= "DATA01" && name <= "DATA06" && name.size() == 6;
    if (player_slot && IsValidSlotFile(step.destination)) {
      ++kept;
      continue;
    }
    switch (CopyOneFile(step.source, step.destination, step.executable)) {
      case Copy::Done:
        break;
      case Copy::Stop:
        return Next::Stay;
      case Copy::End:
        return Next::End;
    }
  }
  const std::string settings = SettingsFile();
  if ((game_ && !RecordGame(instdir_, *game_)) ||
      !WriteProfileString(settings, kSettingsSection, "ExePath", instdir_) ||
      (medium_ && !WriteProfileString(settings, kSettingsSection, kMediumKey, medium_->path))) {
    dialogs_.Show(DialogKind::Error, std::string(kFileError) + "\n" + settings, {DialogButton::OK});
    return Next::Stay;
  }
  installed_ = true;
  std::string finished(kFinished);
  if (kept > 0) finished.insert(finished.find('\n') + 1, std::string(kSavesKept) + "\n");
  if (!aside.empty()) {
    finished.insert(finished.find('\n') + 1, std::string(kSavesMovedAside) + "\n" + aside + "\n");
  }
  if (dialogs_.Show(DialogKind::Information, finished, {DialogButton::Yes, DialogButton::No}) ==
      DialogButton::Yes) {
    return StartGame() ? Next::End : Next::Stay;
  }
  return Next::End;
}

Next Installer::Button2Click() {
  return dialogs_.Show(DialogKind::Error, kAbort, {DialogButton::OK, DialogButton::Cancel}) ==
                 DialogButton::OK
             ? Next::End
             : Next::Stay;
}

Installer::Copy Installer::CopyOneFile(const std::string& src, const std::string& dst,
                                       bool executable) {
  std::string reason;
  switch (CopyFileWhole(src, dst, executable, &reason)) {
    case CopyResult::Copied:
      return Copy::Done;
    case CopyResult::SourceMissing:
      dialogs_.Show(DialogKind::Error, src + std::string(kNotFoundSuffix), {DialogButton::OK});
      return Copy::End;
    case CopyResult::CannotCreate:
      dialogs_.Show(DialogKind::Error, kCannotWrite, {DialogButton::OK});
      return Copy::End;
    case CopyResult::ReadError:
      dialogs_.Show(DialogKind::Error, std::string(kFileError) + "\n" + src + "\n" + reason,
                    {DialogButton::OK});
      return Copy::Stop;
    case CopyResult::WriteError:
      dialogs_.Show(DialogKind::Error, std::string(kFileError) + "\n" + dst + "\n" + reason,
                    {DialogButton::OK});
      return Copy::Stop;
  }
  return Copy::Stop;
}

}  // namespace tamrik::setup
