// Profile (INI) files with the semantics of the Windows profile API: section and key names
// are case-insensitive, a missing file, section or key gives the default, and a write
// changes only its own line.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tamrik {

// The value of key in section, cut to buffer_size - 1 bytes, or fallback.
std::string ReadProfileString(const std::string& file, std::string_view section,
                              std::string_view key, std::string_view fallback,
                              std::size_t buffer_size = 256);

// The whole text of a profile file, read once to look up several keys with
// ReadProfileStringFromText ("" when it is missing, cannot be read or is too long to be one).
std::string ReadProfileText(const std::string& file);

// Same, on the text of a profile file already in memory.
std::string ReadProfileStringFromText(std::string_view text, std::string_view section,
                                      std::string_view key, std::string_view fallback,
                                      std::size_t buffer_size = 256);

// Sets key in section, creating the folder, the file, the section or the key as needed and
// keeping every other line as it was. Returns false when the file cannot be written.
bool WriteProfileString(const std::string& file, std::string_view section, std::string_view key,
                        std::string_view value);

// A key's new value, for WriteProfileStrings.
struct ProfileEntry {
  std::string_view section;
  std::string_view key;
  std::string value;
};

// Sets every key of entries as WriteProfileString does, in one write of the file: the file
// is read once and replaced once, whole, so a reader sees either none of the keys or all.
bool WriteProfileStrings(const std::string& file, std::span<const ProfileEntry> entries);

// The text that WriteProfileString would leave, given the file's current text.
std::string UpdateProfileText(std::string_view text, std::string_view section,
                              std::string_view key, std::string_view value);

}  // namespace tamrik
