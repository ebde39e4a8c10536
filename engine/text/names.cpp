#include "engine/text/names.h"

#include <optional>

#include "engine/platform/files.h"
#include "engine/platform/strings.h"
#include "engine/platform/sjis.h"
#include "engine/shell/engine.h"

namespace tamrik {
namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;

// The entry a key names: mcr0..mcr18 are 0..18, defmcr0..defmcr3 are 100..103.
std::optional<int> KeyIndex(std::string_view key) {
  const std::string k = AsciiLower(key);
  for (int i = 0; i < kMacros; ++i) {
    if (k == "mcr" + std::to_string(i)) return i;
  }
  for (int i = 0; i < 4; ++i) {
    if (k == "defmcr" + std::to_string(i)) return 100 + i;
  }
  return std::nullopt;
}

// A Shift-JIS name cut to 16 bytes without splitting a double-byte character.
std::string CutName(std::string_view sjis) {
  std::size_t end = 0;
  while (end < sjis.size()) {
    const std::size_t width = IsLeadByte(static_cast<std::uint8_t>(sjis[end])) ? 2 : 1;
    if (end + width > kNameMax || end + width > sjis.size()) break;
    end += width;
  }
  return std::string(sjis.substr(0, end));
}

}  // namespace

const TitleNames& DemoTitleNames() {
  static const TitleNames names{
      {
          "翔太",          // 0 the player's given name
          "美咲",          // 1 the loved one's given name
          "高坂",          // 2 the player's family name
          "朝倉",          // 3 the loved one's family name
          "健二",          // 4 the best friend
          "由香",          // 5 a friend of the loved one
          "千夏",          // 6 the player's younger sister
          "森川先生",      // 7 the class teacher
          "パン屋の主人",  // 8 the baker on the corner
          "タマ",          // 9 the neighbourhood cat
          "母さん",        // 10 the player's mother
          "佐伯部長",      // 11 the club captain
          "委員長",        // 12 the class representative
          "駅員",          // 13 the station attendant
          "ラジオ",        // 14 a voice on the radio
          "？？？",        // 15 a voice not yet known
          "級友Ａ",        // 16 a classmate
          "級友Ｂ",        // 17 another classmate
          "ナレーション",  // 18 the narrator
      },
      {"翔太", "美咲", "高坂", "朝倉"},
  };
  return names;
}

std::string FormatNamesFile(const TitleNames& names) {
  std::string out = "# The names of the title's people (UTF-8).\n";
  out += "# defmcr0-3: defaults of the editable names (given names, then family names).\n";
  for (int i = 0; i < 4; ++i) out += "defmcr" + std::to_string(i) + "=" + names.defmcr[i] + "\n";
  out += "# mcr0-18: the name macros; mcr0-3 are the editable names.\n";
  for (int i = 0; i < kMacros; ++i) out += "mcr" + std::to_string(i) + "=" + names.mcr[i] + "\n";
  return out;
}

void LoadTitleNames(Engine& e) {
  std::array<std::optional<std::string>, kMacros> mcr;
  std::array<std::optional<std::string>, 4> defmcr;
  const auto data =
      ReadWholeFile(ResolvePath(e.shell.DatPath + std::string(kNamesFile)), kMaxFileBytes);
  if (data) {
    std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty()) {
      const std::size_t eol = text.find('\n');
      const std::string_view line = Trim(text.substr(0, eol));
      text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
      const std::size_t eq = line.find('=');
      if (line.empty() || line.front() == '#' || eq == std::string_view::npos) continue;
      const std::optional<int> index = KeyIndex(Trim(line.substr(0, eq)));
      if (!index) continue;
      std::optional<std::string> sjis = e.platform.codec->Utf8ToSjis(Trim(line.substr(eq + 1)));
      if (!sjis) continue;
      (*index >= 100 ? defmcr[*index - 100] : mcr[*index]) = CutName(*sjis);
    }
  }
  const TitleNames& demo = DemoTitleNames();
  const auto builtin = [&e](const std::string& utf8) {
    return CutName(e.platform.codec->Utf8ToSjis(utf8).value_or(""));
  };
  ScriptState& s = e.script;
  for (int i = 0; i < 4; ++i) s.defmcr[i] = defmcr[i] ? *defmcr[i] : builtin(demo.defmcr[i]);
  for (int i = 0; i < kMacros; ++i) {
    s.mcr[i] = mcr[i] ? *mcr[i] : i < 4 ? s.defmcr[i] : builtin(demo.mcr[i]);
  }
}

}  // namespace tamrik
