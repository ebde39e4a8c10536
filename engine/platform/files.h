// File access with the forgiving name lookup that data from old media needs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamrik {

// The folder path with a '/' at its end (added when it has none, or is empty).
std::string EnsureSlash(std::string folder);

// The path itself when it exists; otherwise the first existing path whose components
// match it case-insensitively (ASCII letters). Returns the path unchanged when none does.
std::string ResolvePath(const std::string& path);

// Reads a whole file, at most max_bytes of it (nullopt when it cannot be opened or read, or
// when it is longer than max_bytes and too_long is not null, which is then set).
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       std::size_t max_bytes = SIZE_MAX,
                                                       bool* too_long = nullptr);

// Writes data to a temporary file beside path and renames it over path once complete, so
// that a failed write never leaves a half-written file under the real name.
bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& data);

// The folder part of a path, up to and including its last '/' ("" when there is none).
std::string FolderOf(const std::string& path);

// The folder of the settings file: $TAMRIK_WINDIR, else $XDG_CONFIG_HOME, else
// $HOME/.config, always ending in '/'.
std::string SettingsFolder();

}  // namespace tamrik
