/*
 * Recognises the game on a folder, a disc image or a mounted volume, and lists the files to copy
 * from it. A candidate counts when FindStartupSlot picks one of its files and that file begins
 * with the slot signature; the folder holding the file is then the game folder. OpenMedium turns a
 * path into a Medium by this rule, and FindMedium applies it to the possible places in order of
 * preference. GameFiles later reads the Medium again and gives names relative to the game folder,
 * in the same form for images and folders.
 */
#include "setup/medium.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/platform/files.h"
#include "engine/platform/strings.h"
#include "engine/save/game_folder.h"
#include "engine/save/slot_format.h"
#include "setup/disc_image.h"
#include "setup/installation.h"

namespace tamrik::setup {
namespace fs = std::filesystem;
namespace {

// A file that cannot be opened or is shorter than the signature counts as having none.
bool FileHasSignature(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  char head[kSlotSignatureSize] = {};
  if (!in.read(head, sizeof head)) return false;
  return HasSlotSignature(reinterpret_cast<const std::uint8_t*>(head), sizeof head);
}

// Looks at the folder's own entries, not at those below. A folder that cannot be read holds
// nothing.
bool HoldsFileNoCase(const std::string& folder, std::string_view name) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (EqualNoCase(entry.path().filename().string(), name)) return true;
  }
  return false;
}

// The mount table can list one mount point more than once, so any removable entry for it is
// enough.
bool RemovableFolder(const std::string& folder) {
  const std::vector<Volume> mounts = ReadMountTable();
  const std::string point = MountPointOf(folder, mounts);
  for (const Volume& v : mounts) {
    if (v.mount_point == point && IsRemovable(v)) return true;
  }
  return false;
}

std::optional<Medium> OpenImage(const std::string& file, MediumOrigin origin, std::string* error) {
  const DiscImage image(file);
  std::string reason;
  const auto entries = image.List(&reason);
  if (!entries) {
    if (error) *error = file + "\n" + reason;
    return std::nullopt;
  }
  // The image's root is the folder given.
  std::vector<std::string> files;
  for (const ImageEntry& e : *entries) {
    if (!e.directory) files.push_back(e.path);
  }
  // Reads just the first bytes of a candidate from the image, not the whole file.
  const auto slot = FindStartupSlot(files, [&](std::size_t i) {
    const auto head = image.ReadHead(files[i], kSlotSignatureSize);
    return head && HasSlotSignature(*head);
  });
  if (!slot) {
    if (error)
      *error = file + "\nこのディスクイメージには『TAMRIK』のゲーム（DATA00）がありません。";
    return std::nullopt;
  }
  Medium m;
  m.kind = MediumKind::Image;
  m.path = file;
  // Cuts the file name off and keeps the slash: with a slot named DATA00, TAMRIK/DATA00 leaves
  // TAMRIK/. A slot at the image's root leaves an empty string, which the prefix test below
  // matches with every path.
  m.inner = files[*slot].substr(0, files[*slot].size() - kStartupSlotName.size());
  m.origin = origin;
  m.removable = true;  // the game on an image is always copied to disk
  for (const ImageEntry& e : *entries) {
    if (e.directory || e.path.compare(0, m.inner.size(), m.inner) != 0) continue;
    const std::string rest = e.path.substr(m.inner.size());
    if (EqualNoCase(rest, kOriginalEngine)) m.original_engine = true;
    if (rest == EngineFile()) m.our_engine = true;
  }
  return m;
}

}  // namespace

// Accepts either the game folder itself or the folder above it, and returns the one that holds the
// startup slot. A folder that is missing or cannot be read gives nullopt.
std::optional<std::string> GameFolderIn(const std::string& folder) {
  const std::string base = EnsureSlash(folder);
  // The files the rule may ask for: those at the top and those of a game folder there.
  std::vector<std::string> files;
  // Drops the last character, the slash, so that the name can be compared with a bare directory
  // entry.
  const std::string_view game_folder = kGameFolder.substr(0, kGameFolder.size() - 1);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(base, ec)) {
    const std::string name = entry.path().filename().string();
    std::error_code kind;
    if (entry.is_regular_file(kind)) {
      files.push_back(name);
    } else if (entry.is_directory(kind) && EqualNoCase(name, game_folder)) {
      for (const auto& inner : fs::directory_iterator(entry.path(), kind)) {
        std::error_code inner_kind;
        // Keeps the folder's spelling as found on disk: a folder named tamrik matches too, and
        // base + files[i] must open it on a file system that tells case apart.
        if (inner.is_regular_file(inner_kind))
          files.push_back(name + "/" + inner.path().filename().string());
      }
    }
  }
  const auto slot =
      FindStartupSlot(files, [&](std::size_t i) { return FileHasSignature(base + files[i]); });
  if (!slot) return std::nullopt;
  return FolderOf(base + files[*slot]);
}

// A folder is searched for the game; anything else that exists is read as a disc image. Paths are
// made absolute first, so the Medium stays valid if the current directory changes. On failure
// error, when given, receives the text for the player.
std::optional<Medium> OpenMedium(const std::string& path, MediumOrigin origin, std::string* error) {
  std::error_code ec;
  if (path.empty() || !fs::exists(path, ec)) {
    if (error) *error = path + "\nこのファイルまたはフォルダはありません。";
    return std::nullopt;
  }
  if (!fs::is_directory(path, ec)) return OpenImage(fs::absolute(path, ec).string(), origin, error);
  const auto folder = GameFolderIn(fs::absolute(path, ec).lexically_normal().string());
  if (!folder) {
    if (error)
      *error = path + "\nここには『TAMRIK』のゲーム（TAMRIK フォルダと DATA00）がありません。";
    return std::nullopt;
  }
  Medium m;
  m.kind = MediumKind::Folder;
  m.path = EnsureSlash(*folder);
  m.origin = origin;
  m.original_engine = HoldsFileNoCase(m.path, kOriginalEngine);
  m.our_engine = fs::is_regular_file(m.path + std::string(EngineFile()), ec);
  m.removable = RemovableFolder(m.path);
  return m;
}

bool IsRemovable(const Volume& volume) {
  const std::string& p = volume.mount_point;
  // Comparing rfind(prefix, 0) with 0 tests how a string begins. One sign is enough: a stick with
  // an ordinary file system counts through its place under /run/media/, a disc mounted elsewhere
  // through its type or device.
  return volume.type == "iso9660" || volume.type == "udf" ||
         volume.device.rfind("/dev/sr", 0) == 0 || volume.device.rfind("/dev/cdrom", 0) == 0 ||
         p.rfind("/media/", 0) == 0 || p.rfind("/run/media/", 0) == 0;
}

std::vector<Medium> FindAllOnMountedVolumes(const std::vector<Volume>& mounts) {
  std::vector<Medium> found;
  // Network shares are left out: one whose server is gone would hang the search.
  static constexpr std::string_view kNetwork[] = {"nfs",  "nfs4",       "cifs",
                                                  "smb3", "fuse.sshfs", "9p"};
  for (const Volume& v : mounts) {
    // The order matters: the type is tested before GameFolderIn touches the volume, which is what
    // keeps an unreachable network share from being read.
    if (IsPseudoFileSystem(v.type) ||
        std::find(std::begin(kNetwork), std::end(kNetwork), v.type) != std::end(kNetwork) ||
        !GameFolderIn(v.mount_point)) {
      continue;
    }
    auto m = OpenMedium(v.mount_point, MediumOrigin::MountedVolume);
    if (!m) continue;
    // The volume being searched is known here, so its own entry decides, in place of the lookup
    // OpenMedium made by path.
    m->removable = IsRemovable(v);
    found.push_back(std::move(*m));
  }
  return found;
}

std::optional<Medium> FindOnMountedVolumes(const std::vector<Volume>& mounts) {
  // The first match in mount table order wins.
  std::vector<Medium> found = FindAllOnMountedVolumes(mounts);
  if (found.empty()) return std::nullopt;
  return std::move(found.front());
}

// Works on the text of the path alone, so the folder need not exist: /usr/bin/ gives
// /usr/share/tamrik/.
std::string InstalledDemoFolder(const std::string& program_folder) {
  return (fs::path(EnsureSlash(program_folder)) / "../share/tamrik/").lexically_normal().string();
}

std::optional<Medium> FindMedium(const MediumSearch& search, std::string* error) {
  // A path the player names is what they asked for: it goes before the folder beside the
  // program, and one that holds no game is reported rather than passed over.
  if (search.given) return OpenMedium(*search.given, MediumOrigin::CommandLine, error);
  const std::string own = EnsureSlash(search.program_folder);
  std::error_code ec;
  if (fs::is_directory(ResolvePath(own + std::string(kGameFolder)), ec)) {
    // No error is passed: a folder beside the program that holds no game is skipped, and the
    // search goes on to the mounted volumes.
    if (auto m = OpenMedium(own, MediumOrigin::BesideProgram)) return m;
  }
  if (auto m = FindOnMountedVolumes(search.mounts)) return m;
  const std::string demo = InstalledDemoFolder(own);
  // Tested first so that a missing demo leads to the general message below and not to one about a
  // folder the player never named.
  if (GameFolderIn(demo)) return OpenMedium(demo, MediumOrigin::InstalledDemo, error);
  if (error) *error = "『TAMRIK』のディスクが見つかりません。";
  return std::nullopt;
}

// Compares the whole path relative to the game folder. The original engine matches in any case,
// this project's engine only as spelled.
bool IsEngineFile(const std::string& relative) {
  return EqualNoCase(relative, kOriginalEngine) || relative == EngineFile();
}

// Names are relative to the game folder; a folder's name ends in a slash and its size is 0. Both
// engines are left out, so neither is copied with the game.
std::optional<std::vector<GameFile>> GameFiles(const Medium& medium, std::string* error) {
  std::vector<GameFile> files;
  if (medium.kind == MediumKind::Image) {
    const auto entries = DiscImage(medium.path).List(error);
    if (!entries) return std::nullopt;
    for (const ImageEntry& e : *entries) {
      // Skips what lies outside the game folder, and the folder itself. With the inner folder
      // TAMRIK/, TAMRIK/SOUND/A.WAV becomes SOUND/A.WAV.
      if (e.path.size() <= medium.inner.size() ||
          e.path.compare(0, medium.inner.size(), medium.inner) != 0) {
        continue;
      }
      const std::string rest = e.path.substr(medium.inner.size());
      if (IsEngineFile(rest)) continue;
      files.push_back({e.directory ? rest + "/" : rest, e.directory ? 0 : e.size});
    }
  } else {
    std::error_code ec;
    fs::recursive_directory_iterator it(medium.path, fs::directory_options::skip_permission_denied,
                                        ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      // The name as the folder holds it: a link may lead out of the medium, so none is
      // resolved or followed, and only plain files and folders are copied.
      const std::string rest = it->path().lexically_relative(medium.path).generic_string();
      if (IsEngineFile(rest)) continue;
      const fs::file_status status = it->symlink_status(ec);
      if (fs::is_directory(status)) {
        files.push_back({rest + "/", 0});
      } else if (fs::is_regular_file(status)) {
        files.push_back({rest, static_cast<std::uint64_t>(it->file_size(ec))});
      }
    }
    // A walk that stopped on an error yields no list at all, since a partial one would look like a
    // complete game.
    if (ec) {
      if (error) *error = medium.path + ": " + ec.message();
      return std::nullopt;
    }
  }
  // A name sorts before longer names that begin with it, so SOUND/ comes before SOUND/A.WAV and a
  // folder precedes its contents.
  std::sort(files.begin(), files.end(),
            [](const GameFile& a, const GameFile& b) { return a.relative < b.relative; });
  return files;
}

// Folders add nothing, as GameFiles gives them size 0; an empty list gives 0.
std::uint64_t TotalSize(const std::vector<GameFile>& files) {
  std::uint64_t total = 0;
  for (const GameFile& f : files) total += f.size;
  return total;
}

}  // namespace tamrik::setup
