#include "engine/script/image.h"

#include <algorithm>

#include "engine/platform/files.h"
#include "engine/script/text_codes.h"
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
  return ReadTextOperand([&e] { return FetchByte(e); }, e.script.mcr);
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
