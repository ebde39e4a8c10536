/*
 * Runs an installation from the choice of medium to the offer to start the game. SetMedium settles
 * the game, the installation and the source folder together; Button1Click then does the work in
 * order. UpdateFreeSpace must have run before it, since the free space starts at zero and zero
 * ends the installer. The settings file is written after the copies and the game record, so a run
 * that stops early does not record itself there. Handlers answer with Next: Stay keeps the form
 * for another try, End closes the installer.
 */
#include "setup/installer.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/profile.h"
#include "engine/save/slot_format.h"
#include "engine/shell/paths.h"

namespace tamrik::setup {
namespace fs = std::filesystem;
namespace {

// The final question, with one line about the saved games found in the install folder: moved
// aside (then the folder that holds them), or kept; none when there were none.
std::string FinishedQuestion(bool kept_saves, const std::string& aside) {
  std::string saves;
  if (!aside.empty()) {
    saves = std::string(kSavesMovedAside) + "\n" + aside + "\n";
  } else if (kept_saves) {
    saves = std::string(kSavesKept) + "\n";
  }
  std::string question(kFinished);
  // The line goes in after the first line break of the text. Without a break, find gives npos, and
  // npos + 1 wraps to 0, so the line goes in front.
  return question.insert(question.find('\n') + 1, saves);
}

}  // namespace

std::string InstallFolder(std::string chosen) {
  return EnsureSlash(std::move(chosen)) + std::string(kGameFolder);
}

std::vector<CopyStep> CopyPlan(const std::string& srcdir, const std::string& instdir,
                               const std::string& engine) {
  const std::string slot = srcdir + std::string(kStartupSlotName);
  std::vector<CopyStep> plan;
  plan.push_back({slot, instdir + std::string(kStartupSlotName), false});
  for (int n = kFirstPlayerSlot; n <= kLastPlayerSlot; ++n) {
    plan.push_back({slot, instdir + SlotNumberName(static_cast<std::uint8_t>(n)), false});
  }
  plan.push_back({slot, instdir + SlotNumberName(kParkingSlot), false});
  // InstalledFolder takes the engine's presence as the sign of an installation. Coming last, it
  // appears in a new folder only once the eight slot files are there.
  plan.push_back({engine, instdir + std::string(EngineFile()), true});
  return plan;
}

bool IsValidSlotFile(const std::string& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) != kSlotFileSize || ec)
    return false;
  const auto head = ReadWholeFile(file, kSlotSignatureSize);
  return head && HasSlotSignature(*head);
}

bool HoldsSavedGame(const std::string& file) {
  if (!IsValidSlotFile(file)) return false;
  const auto slot = ReadWholeFile(file, kSlotFileSize);
  constexpr std::size_t kWork0 = kSlotHeaderSize;  // the stored variable 0, little-endian
  // Two bytes make one 16-bit value: 00 00 is 0, a saved game, while 01 00 is 1 and 00 01 is 256,
  // which are not. The size check in IsValidSlotFile comes first so that both bytes exist.
  return slot && (*slot)[kWork0] == 0 && (*slot)[kWork0 + 1] == 0;
}

std::optional<std::string> MoveSavesAside(const std::string& instdir, const std::string& label) {
  std::vector<std::string> saved;
  for (int n = kFirstPlayerSlot; n <= kLastPlayerSlot; ++n) {
    const std::string name = SlotNumberName(static_cast<std::uint8_t>(n));
    if (HoldsSavedGame(instdir + name)) saved.push_back(name);
  }
  // The names are gathered before anything is created, so a folder without saved games gets no
  // empty SAVES folder.
  if (saved.empty()) return std::string();
  std::error_code ec;
  std::string aside = instdir + "SAVES-" + label + "/";
  // With the label "demo" the names tried are "SAVES-demo/", "SAVES-demo-2/", "SAVES-demo-3/" and
  // so on, so earlier saves are not overwritten.
  for (int n = 2; fs::exists(aside, ec); ++n) {
    aside = instdir + "SAVES-" + label + "-" + std::to_string(n) + "/";
  }
  // create_directory also returns false when the folder already exists, so one that turned up
  // since the loop is not shared.
  if (!fs::create_directory(aside, ec)) return std::nullopt;
  for (const std::string& name : saved) {
    fs::rename(instdir + name, aside + name, ec);
    // Slots moved before the failure stay in the new folder. A later try gathers only those still
    // in place and puts them in the next numbered folder.
    if (ec) return std::nullopt;
  }
  return aside;
}

std::string EngineSource(const std::string& program_folder, const std::optional<Medium>& medium) {
  const std::string beside = EnsureSlash(program_folder) + std::string(EngineFile());
  const std::string own_medium =
      EnsureSlash(program_folder) + std::string(kGameFolder) + std::string(EngineFile());
  std::error_code ec;
  if (fs::is_regular_file(beside, ec)) return beside;
  if (fs::is_regular_file(own_medium, ec)) return own_medium;
  // Only a folder medium gives a path that the engine can be copied from directly, so a disc image
  // is passed over.
  if (medium && medium->kind == MediumKind::Folder && medium->our_engine) {
    return medium->path + std::string(EngineFile());
  }
  // Missing: reported with the path where it belongs when the copy reaches it.
  return fs::is_directory(EnsureSlash(program_folder) + std::string(kGameFolder), ec) ? own_medium
                                                                                      : beside;
}

Installer::Installer(Dialogs& dialogs, ProcessStarter& starter, const std::string& program_folder)
    : dialogs_(dialogs), starter_(starter), program_folder_(EnsureSlash(program_folder)) {
  Medium beside;
  beside.path = program_folder_ + std::string(kGameFolder);
  beside.origin = MediumOrigin::BesideProgram;
  SetMedium(beside);
}

// When no engine was given, the search runs afresh at each call and sees the files as they stand
// then.
std::string Installer::engine() const {
  return engine_.empty() ? EngineSource(program_folder_, medium_) : engine_;
}

Installer::Installer(Dialogs& dialogs, ProcessStarter& starter, std::optional<Medium> medium,
                     std::string engine)
    : dialogs_(dialogs), starter_(starter), engine_(std::move(engine)) {
  SetMedium(std::move(medium));
}

// Resets what is derived from the medium in one place, so that game, installation, source folder
// and cached size cannot belong to different media. The player's choice in copy_to_disk_ is left
// alone and carries over to the new medium. An unidentified game goes to the player's
// installation, and an image has no source folder until CopyGame supplies one.
void Installer::SetMedium(std::optional<Medium> medium) {
  medium_ = std::move(medium);
  game_ = medium_ ? IdentifyGame(*medium_) : std::nullopt;
  installation_ = InstallationFor(game_ && game_->demo);
  srcdir_ = medium_ && medium_->kind == MediumKind::Folder ? medium_->path : std::string();
  game_bytes_.reset();
}

bool Installer::copy_to_disk() const {
  if (medium_ && medium_->kind == MediumKind::Image) return true;
  // The default applies only until SetCopyToDisk has been called; after that an explicit false
  // also holds for a removable disc.
  return copy_to_disk_.value_or(CopyToDiskByDefault());
}

bool Installer::CopyToDiskByDefault() const {
  return medium_ && (medium_->kind == MediumKind::Image || medium_->removable);
}

std::uint64_t Installer::NeededBytes() {
  std::error_code ec;
  const std::uintmax_t engine = fs::file_size(this->engine(), ec);
  // Eight slot files of 1088 bytes make 8704 bytes. An engine that cannot be measured counts as 0
  // here; its absence is reported when the copy reaches it.
  std::uint64_t needed = 8 * kSlotFileSize + (ec ? 0 : engine);
  if (copy_to_disk() && medium_) {
    if (!game_bytes_) {
      const auto files = GameFiles(*medium_);
      // The size is worked out once per medium, since it means listing the game's files. A failed
      // listing is kept as 0 until SetMedium clears it.
      game_bytes_ = files ? TotalSize(*files) : 0;
    }
    needed += *game_bytes_;
  }
  return needed;
}

void Installer::UpdateFreeSpace(const std::string& drive_root) {
  const std::int64_t bytes = FreeBytes(drive_root);
  freemb_ = WholeMegabytes(bytes);
  // A negative result must become 0 before the cast, which would turn -1 into the largest 64-bit
  // number and make any game seem to fit.
  free_bytes_ = bytes < 0 ? 0 : static_cast<std::uint64_t>(bytes);
}

bool Installer::StartGame() {
  Launcher launcher(dialogs_, starter_, medium_);
  launcher.SetMountTable(mounts_);
  return launcher.StartGame();
}

bool Installer::medium_named() const {
  return medium_ && medium_->origin == MediumOrigin::CommandLine;
}

void Installer::TellAboutNamedMedium(std::string_view next) {
  if (!medium_named()) return;
  const std::optional<std::string> exe_path = InstalledFolder(installation_);
  if (!exe_path) return;
  const std::optional<GameId> owner = InstalledGame(*exe_path);
  // If either game is unknown, the neutral message is used; the comparison below needs both to be
  // present.
  const std::string_view what = !owner || !game_   ? kNamedBesideInstalled
                                : *owner == *game_ ? kNamedSameGame
                                                   : kNamedOtherGame;
  dialogs_.Show(DialogKind::Information,
                std::string(what) + "\n" + *exe_path + "\n" + std::string(next),
                {DialogButton::OK});
}

bool Installer::CopyGame() {
  const std::string copy = instdir_ + std::string(kGameCopyFolder);
  std::string reason;
  const GameCopyResult result = CopyGameToDisk(*medium_, copy, progress_, &reason);
  copy_ended_();
  switch (result) {
    case GameCopyResult::Copied:
      // From here on the slot files are made from the copy's DATA00. For a disc image this is the
      // only folder they can come from.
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
  // Cleared first, so that a second run that fails does not still report the success of the one
  // before.
  installed_ = false;
  game_ = medium_ ? IdentifyGame(*medium_) : std::nullopt;  // as the medium stands now
  // When freemb_ already rules the installation out, NeededBytes is not called and the game's
  // files need not be listed.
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
  // True only when this run created the folder, so a failed game copy never removes one that was
  // there before.
  const bool made = fs::create_directory(instdir_, ec);
  // Saved games of another game are never taken as this game's: they move aside first, and
  // the slots left become this game's fresh ones.
  std::string aside;
  // This must be asked before RecordGame below replaces the folder's record, or the former owner
  // would be lost.
  const std::optional<GameId> owner = InstalledGame(instdir_);
  // When either game is unknown the folder is not treated as another game's, and its valid player
  // slots are kept.
  const bool other_game = owner && game_ && !(*owner == *game_);
  if (other_game) {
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
    // An earlier run may have left srcdir_ pointing at its own copy, so it is set back to the
    // medium.
    srcdir_ = medium_->path;
  }
  bool kept_saves = false;
  for (const CopyStep& step : CopyPlan(srcdir_, instdir_, engine())) {
    // The player's slots of this game stay; a slot that is not one becomes a copy of DATA00.
    const std::string name = fs::path(step.destination).filename().string();
    const bool player_slot = IsPlayerSlotName(name);
    // After a change of game even valid slots are overwritten: those with saved games have been
    // moved aside, and the rest hold the other game's data. Steps that are not player slots are
    // written afresh each time.
    if (player_slot && !other_game && IsValidSlotFile(step.destination)) {
      kept_saves = kept_saves || HoldsSavedGame(step.destination);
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
  // Recorded only after the slots are in place. If a run stops earlier, the folder keeps its
  // former record, so the next try still sees the other game and replaces the slots left from it.
  if (game_ && !RecordGame(instdir_, *game_)) {
    dialogs_.Show(DialogKind::Error,
                  std::string(kFileError) + "\n" + instdir_ + std::string(kGameIdFile),
                  {DialogButton::OK});
    return Next::Stay;
  }
  // The install folder and the medium's place, in one write: the launcher sees both or neither.
  const std::string settings = SettingsFile();
  std::vector<ProfileEntry> entries{{kSettingsSection, "ExePath", instdir_}};
  if (medium_) entries.push_back({kSettingsSection, kMediumKey, medium_->path});
  if (!WriteProfileStrings(settings, entries)) {
    dialogs_.Show(DialogKind::Error, std::string(kFileError) + "\n" + settings, {DialogButton::OK});
    return Next::Stay;
  }
  // Set before the question, because the installation stands whatever the player answers and
  // whether or not the game starts.
  installed_ = true;
  if (dialogs_.Show(DialogKind::Information, FinishedQuestion(kept_saves, aside),
                    {DialogButton::Yes, DialogButton::No}) == DialogButton::Yes) {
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

// Turns a copy's result into a message and a way on. A missing source or a destination that cannot
// be created ends the installer; a read or write error part-way keeps the form open for another
// try.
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
  // The cases above all return; this covers a value outside them, so that the function cannot end
  // without a result.
  return Copy::Stop;
}

}  // namespace tamrik::setup
