#include "engine/script/image.h"

#include <algorithm>

#include "engine/platform/files.h"
#include "engine/platform/sjis.h"
#include "engine/shell/engine.h"
#include "engine/shell/paths.h"
#include "engine/shell/startup.h"

namespace tamrik {
namespace {

constexpr std::string_view kOverrunText = "シナリオの命令がファイルの終わりを越えています。";

// Advances inx by one, noting a wrap past the end of the image.
inline void Advance(ScriptState& s) {
  if (s.inx == 0xFFFF) s.overrun = true;
  ++s.inx;
}

inline std::uint8_t Next(Engine& e) {
  ScriptState& s = e.script;
  if (s.overrun) ScenarioFault(e, kOverrunText);
  const std::uint8_t b = s.snx[s.inx];
  Advance(s);
  return b;
}

}  // namespace

void ScenarioFault(Engine& e, std::string_view utf8_text) {
  e.platform.dialogs->Show(DialogKind::Error, utf8_text, {DialogButton::OK});
  Shutdown(e);
}

std::uint8_t FetchByte(Engine& e) { return Next(e); }

std::uint16_t FetchWord(Engine& e) {
  const std::uint8_t lo = Next(e);
  const std::uint8_t hi = Next(e);
  return static_cast<std::uint16_t>(lo | (hi << 8));
}

std::string FetchText(Engine& e) {
  std::string s;
  s.reserve(kShortStringMax);
  const auto append = [&s](std::string_view part) {
    s.append(part.substr(0, kShortStringMax - std::min(kShortStringMax, s.size())));
  };
  for (;;) {
    const std::uint8_t b = Next(e);
    if (b == 0) break;
    if (b == 3 || b == 4 || IsLeadByte(b)) {
      const char pair[2] = {static_cast<char>(b), static_cast<char>(Next(e))};
      append(std::string_view(pair, 2));
    } else if (b >= 16 && b <= 31) {
      append(e.script.mcr[b - 16]);
    } else {
      const char one = static_cast<char>(b);
      append(std::string_view(&one, 1));
    }
  }
  return s;
}

void SetInx(Engine& e, std::uint16_t offset) {
  e.script.inx = offset;
  e.script.overrun = false;
}

void LoadScenario(Engine& e, std::string_view name) {
  ScriptState& s = e.script;
  const std::string path = DataFile(e, SNXDIR, std::string(name) + ".SNX");
  bool too_long = false;
  const auto data = ReadWholeFile(path, s.snx.size(), &too_long);
  if (!data) {
    ScenarioFault(e, (too_long ? "シナリオファイルが大きすぎます。\n"
                               : "シナリオファイルを読み込めません。\n") +
                         path);
  }
  // Bytes past the end of a shorter file keep what an earlier image left there.
  std::copy(data->begin(), data->end(), s.snx.begin());
  SetInx(e, 0);
  s.snxname[s.lvl] = CutTo(name, kNameMax);
}

void PushLevel(Engine& e) {
  ScriptState& s = e.script;
  if (s.lvl + 1 >= kLevels) ScenarioFault(e, "シナリオの呼び出しが深すぎます。");
  s.retinx[s.lvl] = s.inx;
  ++s.lvl;
}

void CallScenario(Engine& e, std::string_view name) {
  PushLevel(e);
  LoadScenario(e, name);
}

void ReturnScenario(Engine& e) {
  ScriptState& s = e.script;
  if (s.lvl == 0) ScenarioFault(e, "戻り先のシナリオがありません。");
  --s.lvl;
  LoadScenario(e, s.snxname[s.lvl]);
  SetInx(e, s.retinx[s.lvl]);
}

}  // namespace tamrik
