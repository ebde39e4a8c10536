#include "engine/platform/profile.h"

#include <filesystem>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/strings.h"

namespace tamrik {
namespace {

constexpr std::size_t kMaxProfileBytes = 1 << 20;

// A byte-order mark that an editor put before the first line; returns it and removes it.
std::string_view TakeByteOrderMark(std::string_view& text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (!text.starts_with(kBom)) return {};
  text.remove_prefix(kBom.size());
  return kBom;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    if (nl == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(nl + 1);
  }
  return lines;
}

// The section name of a "[name]" line, or nullopt-like empty view with ok false.
bool SectionOf(std::string_view line, std::string_view& name) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return false;
  const auto close = line.find(']');
  if (close == std::string_view::npos) return false;
  name = Trim(line.substr(1, close - 1));
  return true;
}

bool KeyOf(std::string_view line, std::string_view& key, std::string_view& value) {
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return !key.empty() && key.front() != ';';
}

}  // namespace

std::string ReadProfileStringFromText(std::string_view text, std::string_view section,
                                      std::string_view key, std::string_view fallback,
                                      std::size_t buffer_size) {
  TakeByteOrderMark(text);
  bool in_section = false;
  for (std::string_view line : SplitLines(text)) {
    std::string_view name, k, v;
    if (SectionOf(line, name)) {
      in_section = EqualNoCase(name, section);
    } else if (in_section && KeyOf(line, k, v) && EqualNoCase(k, key)) {
      // A value in matching quotes loses them, as the profile API does.
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
      }
      return std::string(v.substr(0, buffer_size > 0 ? buffer_size - 1 : 0));
    }
  }
  return std::string(fallback);
}

std::string ReadProfileText(const std::string& file) {
  // Profiles are small; a file over a megabyte is not one and reads as missing.
  bool too_long = false;
  const auto data = ReadWholeFile(file, kMaxProfileBytes, &too_long);
  return data ? std::string(data->begin(), data->end()) : std::string();
}

std::string ReadProfileString(const std::string& file, std::string_view section,
                              std::string_view key, std::string_view fallback,
                              std::size_t buffer_size) {
  return ReadProfileStringFromText(ReadProfileText(file), section, key, fallback, buffer_size);
}

std::string UpdateProfileText(std::string_view text, std::string_view section, std::string_view key,
                              std::string_view value) {
  std::string out(TakeByteOrderMark(text));
  const std::string eol = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  const std::string entry = std::string(key) + "=" + std::string(value);
  std::vector<std::string_view> lines = SplitLines(text);
  bool in_section = false;
  bool done = false;
  std::size_t last_in_section = std::string_view::npos;  // index of the section's last line
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view name, k, v;
    if (SectionOf(lines[i], name)) {
      in_section = EqualNoCase(name, section);
      if (in_section) last_in_section = i;
    } else if (in_section) {
      if (!done && KeyOf(lines[i], k, v) && EqualNoCase(k, key)) {
        lines[i] = entry;  // placeholder view replaced below
        done = true;
      }
      if (!Trim(lines[i]).empty()) last_in_section = i;
    }
  }
  // Rebuild, putting the new key after the section's last non-empty line when it is new.
  std::vector<std::string> result;
  result.reserve(lines.size() + 3);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    result.emplace_back(lines[i]);
    if (!done && i == last_in_section) {
      result.push_back(entry);
      done = true;
    }
  }
  if (!done) {
    result.push_back("[" + std::string(section) + "]");
    result.push_back(entry);
  }
  for (const std::string& line : result) out += line + eol;
  return out;
}

bool WriteProfileString(const std::string& file, std::string_view section, std::string_view key,
                        std::string_view value) {
  const ProfileEntry entry{section, key, std::string(value)};
  return WriteProfileStrings(file, std::span(&entry, 1));
}

bool WriteProfileStrings(const std::string& file, std::span<const ProfileEntry> entries) {
  bool too_long = false;
  const auto data = ReadWholeFile(file, kMaxProfileBytes, &too_long);
  // Rewriting a file too long to be a profile, or one that exists but cannot be read, would
  // lose its other lines: leave it alone.
  std::error_code ec;
  if (too_long || (!data && std::filesystem::exists(ResolvePath(file), ec))) return false;
  const std::string_view text =
      data ? std::string_view(reinterpret_cast<const char*>(data->data()), data->size())
           : std::string_view();
  std::string updated(text);
  for (const ProfileEntry& e : entries) {
    updated = UpdateProfileText(updated, e.section, e.key, e.value);
  }
  // A fresh home has no settings folder yet: the first setting written makes it.
  if (const std::string folder = FolderOf(ResolvePath(file)); !data && !folder.empty()) {
    std::filesystem::create_directories(folder, ec);
  }
  return WriteFileAtomically(file, std::vector<std::uint8_t>(updated.begin(), updated.end()));
}

}  // namespace tamrik
