/*
 * Works out where an installation keeps its settings and its game, and which game an install
 * folder holds. An Installation carries only the demo flag; its paths are built from that flag on
 * request and not kept here. InstalledFolder and InstalledGame read the settings file through
 * ReadSetting, where "x" stands for an absent key.
 */
#include "setup/installation.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/platform/files.h"
#include "engine/platform/profile.h"
#include "engine/shell/paths.h"
#include "setup/medium.h"

namespace tamrik::setup {
namespace fs = std::filesystem;
namespace {

// The home folder, ending in '/'; "" when there is none but the root.
std::string Home() {
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') return "";
  const std::string folder = EnsureSlash(home);
  return folder == "/" ? "" : folder;
}

std::string CurrentFolder() {
  std::error_code ec;
  return EnsureSlash(fs::current_path(ec).string());
}

}  // namespace

std::string_view EngineFile() {
  return TAMRIK_ENGINE_FILE;
}

std::string Installation::settings_folder() const {
  return SettingsFolder() + (demo ? std::string(kDemoFolder) : std::string());
}

std::string Installation::default_parent() const {
  return DataHome() + (demo ? std::string(kDemoFolder) : std::string());
}

std::string Installation::SettingsFile() const {
  return settings_folder() + std::string(kSettingsFile);
}

Installation PlayerInstallation() {
  return {false};
}

Installation DemoInstallation() {
  return {true};
}

Installation InstallationFor(bool demo) {
  return {demo};
}

std::string DataHome() {
  // A relative value is ignored, as the XDG specification asks: "data" falls through to the home
  // folder, while "/srv/data" gives "/srv/data/".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return EnsureSlash(xdg);
  const std::string home = Home();
  return home.empty() ? CurrentFolder() : home + ".local/share/";
}

std::string ReadSetting(const Installation& where, std::string_view key) {
  constexpr std::size_t kBuffer = 300;  // a path of the settings file, as the engine reads it
  return ReadProfileString(where.SettingsFile(), kSettingsSection, key, "x", kBuffer);
}

std::optional<std::string> InstalledFolder(const Installation& where) {
  const std::string exe_path = ReadSetting(where, "ExePath");
  std::error_code ec;
  // The "x" test comes first, or an absent key would be looked up as a path relative to the
  // current folder.
  if (exe_path == "x" || !fs::exists(exe_path + std::string(EngineFile()), ec)) return std::nullopt;
  return exe_path;
}

std::optional<GameId> InstalledGame(const std::string& instdir) {
  if (auto recorded = RecordedGame(instdir)) return recorded;
  for (const Installation& where : {PlayerInstallation(), DemoInstallation()}) {
    // The paths are compared as text, so instdir must be spelled as the installer wrote it, final
    // '/' included.
    if (ReadSetting(where, "ExePath") != instdir) continue;
    if (auto found = OpenMedium(ReadSetting(where, kMediumKey), MediumOrigin::Recorded)) {
      return IdentifyGame(*found);
    }
  }
  return std::nullopt;
}

std::string PrepareDefaultParent(const Installation& where) {
  std::error_code ec;
  const std::string parent = where.default_parent();
  fs::create_directories(parent, ec);
  // The folder's presence decides, not the error code of its creation, so one that already existed
  // is accepted too.
  if (fs::is_directory(parent, ec)) return parent;
  const std::string home = Home();
  return home.empty() ? CurrentFolder() : home;
}

}  // namespace tamrik::setup
