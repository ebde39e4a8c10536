// The settings-file reader and updater on arbitrary text. Input: section, key and value,
// each ended by a zero byte, then the file's text. Besides not crashing, an update must keep
// every other line as it was, and a well-formed key must read back as written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/profile.h"
#include "fuzz/fuzz_support.h"

namespace {

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) nl = text.size();
    std::string line(text.substr(start, nl - start));
    while (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = nl + 1;
  }
  return lines;
}

bool HasAny(std::string_view s, std::string_view chars) {
  return s.find_first_of(chars) != std::string_view::npos;
}

bool Padded(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t'; };
  return !s.empty() && (space(s.front()) || space(s.back()));
}

// Names and values that the file format can hold as given.
bool WellFormed(std::string_view section, std::string_view key, std::string_view value) {
  if (HasAny(section, std::string_view("]\r\n", 3)) || Padded(section)) return false;
  if (key.empty() || HasAny(key, "=\r\n") || Padded(key) || key.front() == ';' ||
      key.front() == '[') {
    return false;
  }
  if (HasAny(value, "\r\n") || Padded(value)) return false;
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tamrik::fuzz::ByteReader in(data, size);
  const std::string_view section = in.TakeUntilZero();
  const std::string_view key = in.TakeUntilZero();
  const std::string_view value = in.TakeUntilZero();
  const std::string_view text = in.Take(in.remaining());

  const std::string before = tamrik::ReadProfileStringFromText(text, section, key, "x", 256);
  if (before.size() > 255) std::abort();
  const std::string updated = tamrik::UpdateProfileText(text, section, key, value);

  if (!WellFormed(section, key, value)) return 0;
  const std::string after = tamrik::ReadProfileStringFromText(updated, section, key, "x", 256);
  if (after != value.substr(0, 255)) std::abort();
  // The update replaced the key's line, inserted it into its section, or appended the
  // section and the key: every other line of the old text is still there, in order.
  const auto without_bom = [](std::string_view t) {
    return t.starts_with("\xEF\xBB\xBF") ? t.substr(3) : t;
  };
  const auto old_lines = Lines(without_bom(text));
  const auto new_lines = Lines(without_bom(updated));
  const std::size_t n = old_lines.size();
  std::size_t i = 0;
  while (i < n && i < new_lines.size() && old_lines[i] == new_lines[i]) ++i;
  const auto tail_equal = [&](std::size_t old_from, std::size_t new_from) {
    return std::equal(old_lines.begin() + old_from, old_lines.end(), new_lines.begin() + new_from,
                      new_lines.end());
  };
  bool ok = false;
  if (new_lines.size() == n) ok = i == n || tail_equal(i + 1, i + 1);
  if (new_lines.size() == n + 1) ok = tail_equal(i, i + 1);
  if (new_lines.size() == n + 2) ok = i == n;
  if (!ok) std::abort();
  return 0;
}
