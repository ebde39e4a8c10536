#include "engine/script/image.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/files.h"
#include "engine/platform/sjis.h"
#include "engine/shell/engine.h"
#include "engine/shell/paths.h"
#include "engine/shell/startup.h"

namespace tamrik {
namespace {

constexpr std::string_view kOverrunText = "シナリオの命令がファイルの終わりを越えています。";

}  // namespace

void ScenarioFault(Engine& e, std::string_view utf8_text) {
  e.platform.dialogs->Show(DialogKind::Error, utf8_text, {DialogButton::OK});
  Shutdown(e);
}

void ReadPastImageEnd(Engine& e) { ScenarioFault(e, kOverrunText); }

std::string FetchText(Engine& e) {
  // Decoded into a buffer of the short string's size; whatever passes it is cut.
  char buf[kShortStringMax];
  std::size_t n = 0;
  const auto append = [&](const char* part, std::size_t size) {
    size = std::min(size, kShortStringMax - n);
    std::memcpy(buf + n, part, size);
    n += size;
  };
  for (;;) {
    const std::uint8_t b = FetchByte(e);
    if (b == 0) break;
    if (b == 3 || b == 4 || IsLeadByte(b)) {
      const char pair[2] = {static_cast<char>(b), static_cast<char>(FetchByte(e))};
      append(pair, 2);
    } else if (b >= 16 && b <= 31) {
      const std::string& name = e.script.mcr[b - 16];
      append(name.data(), name.size());
    } else if (n < kShortStringMax) {
      buf[n++] = static_cast<char>(b);
    }
  }
  return std::string(buf, n);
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
