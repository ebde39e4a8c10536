#include "setup/launcher.h"

#include <utility>

#include "engine/platform/profile.h"
#include "engine/shell/paths.h"
#include "setup/game_copy.h"
#include "setup/game_identity.h"
#include "setup/messages.h"

namespace tamrik::setup {

Launcher::Launcher(Dialogs& dialogs, ProcessStarter& starter, std::optional<Medium> medium)
    : dialogs_(dialogs), starter_(starter), medium_(std::move(medium)) {}

std::optional<std::string> Launcher::DataFolder(const Installation& where,
                                                const std::string& exe_path, bool* other_game) {
  if (auto copy = GameFolderIn(exe_path + std::string(kGameCopyFolder))) return copy;
  const std::optional<GameId> owner = InstalledGame(exe_path);
  // Whether a medium holds the installed game. An installation that recorded no game takes
  // a medium of its kind (the demo title for the demo's, another game for the player's) and
  // records it from then on.
  const auto plays = [&](const Medium& m) {
    if (m.kind != MediumKind::Folder) return false;  // an image plays from its copy on disk
    const std::optional<GameId> id = medium_ && &m == &*medium_ ? medium_game_ : IdentifyGame(m);
    if (!id) return false;
    const bool same = owner ? *id == *owner : id->demo == where.demo;
    if (!same) {
      *other_game = true;
      return false;
    }
    if (!owner) RecordGame(exe_path, *id);
    return true;
  };
  const std::string recorded = ReadSetting(where, kMediumKey);
  if (recorded != "x") {
    if (auto m = OpenMedium(recorded, MediumOrigin::Recorded); m && plays(*m)) return m->path;
  }
  const auto take = [&](const Medium& m) {
    if (m.path != recorded)
      WriteProfileString(where.SettingsFile(), kSettingsSection, kMediumKey, m.path);
    return m.path;
  };
  // The demo installed with the programs is no disc the player offered to another game.
  const bool fallback = medium_ && medium_->origin == MediumOrigin::InstalledDemo && !where.demo;
  if (medium_ && !fallback && plays(*medium_)) return take(*medium_);
  for (const Medium& m : FindAllOnMountedVolumes(mounts_())) {
    if (plays(m)) return take(m);
  }
  return std::nullopt;
}

bool Launcher::StartGame() {
  medium_game_ = medium_ ? IdentifyGame(*medium_) : std::nullopt;
  Installation where = InstallationFor(medium_game_ && medium_game_->demo);
  if (where.demo && medium_ && medium_->origin == MediumOrigin::InstalledDemo &&
      InstalledFolder(PlayerInstallation())) {
    where = PlayerInstallation();
  }
  const std::optional<std::string> exe_path = InstalledFolder(where);
  if (!exe_path) return false;
  bool other_game = false;
  const std::optional<std::string> data = DataFolder(where, *exe_path, &other_game);
  if (!data) {
    dialogs_.Show(DialogKind::Error, other_game ? kOtherGame : kInsertDisc, {DialogButton::OK});
    return true;
  }
  // The engine refuses to start without its data folder, so a settings file that cannot take
  // it (and does not hold it already) is reported rather than starting a game that fails.
  const std::string settings = where.SettingsFile();
  if (!WriteProfileString(settings, kSettingsSection, "DatPath", *data) &&
      ReadSetting(where, "DatPath") != *data) {
    dialogs_.Show(DialogKind::Error, std::string(kFileError) + "\n" + settings, {DialogButton::OK});
    return true;
  }
  const std::string engine = *exe_path + std::string(EngineFile());
  if (!starter_.Start(engine, where.settings_folder())) {
    dialogs_.Show(DialogKind::Error, engine + std::string(kCannotStartSuffix), {DialogButton::OK});
  }
  return true;
}

}  // namespace tamrik::setup
