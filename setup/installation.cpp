#include "setup/installation.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/platform/files.h"
#include "engine/shell/paths.h"

namespace tamrik::setup {
namespace fs = std::filesystem;
namespace {

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder;
}

// The home folder, ending in '/'; "" when there is none but the root.
std::string Home() {
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') return "";
  const std::string folder = WithSlash(home);
  return folder == "/" ? "" : folder;
}

std::string CurrentFolder() {
  std::error_code ec;
  return WithSlash(fs::current_path(ec).string());
}

}  // namespace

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
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return WithSlash(xdg);
  const std::string home = Home();
  return home.empty() ? CurrentFolder() : home + ".local/share/";
}

std::string PrepareDefaultParent(const Installation& where) {
  std::error_code ec;
  const std::string parent = where.default_parent();
  fs::create_directories(parent, ec);
  if (fs::is_directory(parent, ec)) return parent;
  const std::string home = Home();
  return home.empty() ? CurrentFolder() : home;
}

}  // namespace tamrik::setup
