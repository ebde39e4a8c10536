#include "engine/script/opcodes.h"

#include "engine/graphics/anime.h"
#include "engine/graphics/status.h"
#include "engine/graphics/transition.h"
#include "engine/music/music.h"
#include "engine/save/config_panel.h"
#include "engine/save/save_panel.h"
#include "engine/save/slots.h"
#include "engine/script/image.h"
#include "engine/script/interpreter.h"
#include "engine/script/stores.h"
#include "engine/shell/engine.h"
#include "engine/shell/startup.h"
#include "engine/text/choice.h"
#include "engine/text/message.h"
#include "engine/text/name_panel.h"
#include "engine/text/pick.h"

namespace tamrik {
namespace {

using O = Operand;

std::int16_t AsSigned(std::uint32_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }

// Assignments and arithmetic: the first word names the variable or flag written.
void OpSet(Engine& e) { const auto v = FetchWord(e); Work(e, v) = AsSigned(FetchWord(e)); }
void OpCopy(Engine& e) { const auto v = FetchWord(e); Work(e, v) = Work(e, FetchWord(e)); }
void OpGetFlag(Engine& e) { const auto v = FetchWord(e); Work(e, v) = AsSigned(GetFlag(e, FetchWord(e))); }
void OpSetExpr(Engine& e) { const auto v = FetchWord(e); Work(e, v) = AsSigned(Evaluate(e)); }
void OpFlag(Engine& e) { const auto f = FetchWord(e); SetFlag(e, f, FetchWord(e)); }
void OpFlagVar(Engine& e) {
  const auto f = FetchWord(e);
  SetFlag(e, f, static_cast<std::uint16_t>(Work(e, FetchWord(e))));
}
void OpCopyFlag(Engine& e) { const auto f = FetchWord(e); SetFlag(e, f, GetFlag(e, FetchWord(e))); }
void OpFlagExpr(Engine& e) { const auto f = FetchWord(e); SetFlag(e, f, Evaluate(e)); }

void AddTo(Engine& e, std::uint16_t v, std::int32_t amount) {
  Work(e, v) = AsSigned(static_cast<std::uint32_t>(Work(e, v) + amount));
}
void OpAdd(Engine& e) { const auto v = FetchWord(e); AddTo(e, v, FetchWord(e)); }
void OpAddVar(Engine& e) { const auto v = FetchWord(e); AddTo(e, v, Work(e, FetchWord(e))); }
void OpAddFlag(Engine& e) { const auto v = FetchWord(e); AddTo(e, v, GetFlag(e, FetchWord(e))); }
void OpAddExpr(Engine& e) { const auto v = FetchWord(e); AddTo(e, v, Evaluate(e)); }
void OpSub(Engine& e) { const auto v = FetchWord(e); AddTo(e, v, -static_cast<std::int32_t>(FetchWord(e))); }
void OpSubVar(Engine& e) { const auto v = FetchWord(e); AddTo(e, v, -Work(e, FetchWord(e))); }
void OpSubFlag(Engine& e) { const auto v = FetchWord(e); AddTo(e, v, -GetFlag(e, FetchWord(e))); }
void OpSubExpr(Engine& e) {
  const auto v = FetchWord(e);
  AddTo(e, v, -static_cast<std::int32_t>(Evaluate(e)));
}

// Jumps.
void OpJump(Engine& e) { SetInx(e, FetchWord(e)); }
void OpJumpIfFalse(Engine& e) {
  const auto value = Evaluate(e);
  const auto target = FetchWord(e);
  if (value == 0) SetInx(e, target);
}
void OpJumpIfClear(Engine& e) {
  const auto f = FetchWord(e);
  const auto target = FetchWord(e);
  if (GetFlag(e, f) == 0) SetInx(e, target);
}
void OpJumpIfSet(Engine& e) {
  const auto f = FetchWord(e);
  const auto target = FetchWord(e);
  if (GetFlag(e, f) == 1) SetInx(e, target);
}
void OpSetF(Engine& e) { SetFlag(e, FetchWord(e), 1); }
void OpClearF(Engine& e) { SetFlag(e, FetchWord(e), 0); }
void OpInvertF(Engine& e) {
  const auto f = FetchWord(e);
  SetFlag(e, f, static_cast<std::uint16_t>(1 - GetFlag(e, f)));
}

// Scenario files.
void OpScene(Engine& e) { LoadScenario(e, FetchText(e)); }
void OpCall(Engine& e) { CallScenario(e, FetchText(e)); }
void OpReturn(Engine& e) { ReturnScenario(e); }

void OpRandom(Engine& e) {
  const std::uint16_t n = FetchWord(e);
  const std::uint16_t v = FetchWord(e);
  Work(e, v) = AsSigned(RandomBelow(e, n));
}

// Activities of the other subsystems.
template <int kSpeaker>
void OpMessage(Engine& e) { StartMessage(e, kSpeaker); }
void OpClickWait(Engine& e) { ClickWaitProc.run(e); }
void OpChoice(Engine& e) { StartChoice(e); }
void OpMusic(Engine& e) { PlayMusic(e, FetchText(e)); }
void OpMusicStop(Engine& e) { StopMusic(e); }
void OpMusicOnce(Engine& e) { e.music.bgmloop = false; }
template <bool kSave>
void OpSavePanel(Engine& e) {
  e.save.savemode = kSave;
  e.save.monthvar = FetchWord(e);
  e.save.dayvar = FetchWord(e);
  OpenSavePanel(e);
}
void OpPicture(Engine& e) { MeshOutProc.run(e); }
void OpNamePlayer(Engine& e) { OpenNamePanel(e, "貴男の名前を入力して下さい。", 0, 2); }
void OpNameLoved(Engine& e) { OpenNamePanel(e, "好きな人の名前を入力して下さい。", 1, 3); }
void OpAnime(Engine& e) { StartAnime(e); }
void OpPick(Engine& e) { StartPick(e); }
void OpRestoreCursor(Engine& e) { RestoreCursor(e); }
void OpStatus(Engine& e) { DrawStatusScreen(e); }
void OpStatusVars(Engine& e) { SetStatusVars(e); }
void OpLayout1(Engine& e) { e.gfx.stsmode = false; }
void OpLayout2(Engine& e) { e.gfx.stsmode = true; }
void OpWhite(Engine& e) { e.gfx.cgwhite = true; }
void OpBlack(Engine& e) { e.gfx.cgwhite = false; }
void OpUnlockScale(Engine& e) { SetScaleLocked(e, false); }
void OpLockScale(Engine& e) { SetScaleLocked(e, true); }
void OpPause(Engine& e) {
  e.script.wcnt = FetchByte(e);
  e.shell.MainProc = &PauseProc;
}
void OpRestart(Engine& e) { LoadSlot(e, 0); }
void OpIgnoreWord(Engine& e) { FetchWord(e); }
void OpEnd(Engine& e) { Shutdown(e); }

OpcodeInfo Op(std::string_view name, std::initializer_list<Operand> operands,
              void (*handler)(Engine&), std::int32_t work = 0) {
  OpcodeInfo info;
  info.name = name;
  info.handler = handler;
  info.work = work;
  for (Operand o : operands) info.operands[info.operand_count++] = o;
  return info;
}

template <int kSpeaker>
constexpr std::string_view kMessageName = [] {
  constexpr std::string_view names[] = {
      "msg",    "msg1",   "msg2",   "msg3",   "msg4",   "msg5",   "msg6",   "msg7",
      "msg8",   "msg9",   "msg10",  "msg11",  "msg12",  "msg13",  "msg14",  "msg15",
      "msg16",  "msg17",  "msg18",  "msg19",  "msg20",  "msg21"};
  return names[kSpeaker];
}();

template <int... kSpeakers>
void AddSpeakerMessages(std::array<OpcodeInfo, 256>& t, std::integer_sequence<int, kSpeakers...>) {
  ((t[50 + kSpeakers + 3] = Op(kMessageName<kSpeakers + 3>, {O::Message}, OpMessage<kSpeakers + 3>)),
   ...);
}

std::array<OpcodeInfo, 256> BuildTable() {
  std::array<OpcodeInfo, 256> t{};
  t[0] = Op("set", {O::Var, O::Word}, OpSet);
  t[1] = Op("copy", {O::Var, O::Var}, OpCopy);
  t[2] = Op("getflag", {O::Var, O::Flag}, OpGetFlag);
  t[3] = Op("calc", {O::Var, O::Expr}, OpSetExpr);
  t[4] = Op("flag", {O::Flag, O::Word}, OpFlag);
  t[5] = Op("flagvar", {O::Flag, O::Var}, OpFlagVar);
  t[6] = Op("copyflag", {O::Flag, O::Flag}, OpCopyFlag);
  t[7] = Op("flagcalc", {O::Flag, O::Expr}, OpFlagExpr);
  t[8] = Op("add", {O::Var, O::Word}, OpAdd);
  t[9] = Op("addvar", {O::Var, O::Var}, OpAddVar);
  t[10] = Op("addflag", {O::Var, O::Flag}, OpAddFlag);
  t[11] = Op("addcalc", {O::Var, O::Expr}, OpAddExpr);
  t[12] = Op("sub", {O::Var, O::Word}, OpSub);
  t[13] = Op("subvar", {O::Var, O::Var}, OpSubVar);
  t[14] = Op("subflag", {O::Var, O::Flag}, OpSubFlag);
  t[15] = Op("subcalc", {O::Var, O::Expr}, OpSubExpr);
  t[16] = Op("jump", {O::Target}, OpJump);
  t[17] = Op("jumpifnot", {O::Expr, O::Target}, OpJumpIfFalse);
  t[18] = Op("setflag", {O::Flag}, OpSetF);
  t[19] = Op("clearflag", {O::Flag}, OpClearF);
  t[20] = Op("invertflag", {O::Flag}, OpInvertF);
  t[21] = Op("msg", {O::Message}, OpMessage<0>);
  t[22] = Op("click", {}, OpClickWait);
  t[23] = Op("choice", {O::Var, O::ChoiceLines}, OpChoice);
  t[24] = Op("scene", {O::Text}, OpScene, kHeavyWork);
  t[25] = Op("call", {O::Text}, OpCall, kHeavyWork);
  t[26] = Op("return", {}, OpReturn, kHeavyWork);
  t[27] = Op("jumpifclear", {O::Flag, O::Target}, OpJumpIfClear);
  t[28] = Op("jumpifset", {O::Flag, O::Target}, OpJumpIfSet);
  t[29] = Op("msg1", {O::Message}, OpMessage<1>);
  t[30] = Op("msg2", {O::Message}, OpMessage<2>);
  t[31] = Op("random", {O::Word, O::Var}, OpRandom);
  t[32] = Op("music", {O::Text}, OpMusic, kHeavyWork);
  t[33] = Op("musicstop", {}, OpMusicStop);
  t[34] = Op("musiconce", {}, OpMusicOnce);
  t[37] = Op("loadpanel", {O::Var, O::Var}, OpSavePanel<false>);
  t[38] = Op("savepanel", {O::Var, O::Var}, OpSavePanel<true>);
  t[40] = Op("picture", {O::Text}, OpPicture);
  t[44] = Op("nameplayer", {}, OpNamePlayer);
  t[45] = Op("nameloved", {}, OpNameLoved);
  t[46] = Op("anime", {O::Byte}, OpAnime, kHeavyWork);
  t[48] = Op("pick", {O::Var, O::Text, O::Byte, O::Byte}, OpPick, kHeavyWork);
  t[49] = Op("restorecursor", {}, OpRestoreCursor, kHeavyWork);
  t[51] = Op("status", {}, OpStatus, kHeavyWork);
  t[52] = Op("statusvars", {O::Var, O::Var, O::Var, O::Var, O::Var, O::Var, O::Var, O::Var,
                            O::Var, O::Var, O::Var},
             OpStatusVars);
  AddSpeakerMessages(t, std::make_integer_sequence<int, 19>{});
  t[100] = Op("layout1", {}, OpLayout1);
  t[101] = Op("layout2", {}, OpLayout2);
  t[102] = Op("status2", {}, OpStatus, kHeavyWork);
  t[103] = Op("white", {}, OpWhite);
  t[104] = Op("black", {}, OpBlack);
  t[105] = Op("unlockscale", {}, OpUnlockScale);
  t[106] = Op("lockscale", {}, OpLockScale);
  t[107] = Op("pause", {O::Byte}, OpPause);
  t[108] = Op("restart", {}, OpRestart, kHeavyWork);
  t[254] = Op("skipword", {O::Word}, OpIgnoreWord);
  t[255] = Op("end", {}, OpEnd);
  return t;
}

}  // namespace

const std::array<OpcodeInfo, 256>& Opcodes() {
  static const std::array<OpcodeInfo, 256> table = BuildTable();
  return table;
}

int FindOpcode(std::string_view name) {
  if (name.empty()) return -1;
  const auto& table = Opcodes();
  for (int op = 0; op < 256; ++op) {
    if (table[op].name == name) return op;
  }
  return -1;
}

}  // namespace tamrik
