// Arbitrary bytes as a slot file: loaded at start-up (as DATA00), listed by the load panel and
// loaded from it (as DATA01), shown in a message that names the four loaded names, then saved
// and loaded back. Besides crashes and sanitizer reports, a finding is a load that does not
// give the file's variables and flags, a name longer than a name may be, or a save that does
// not load back as the live stores and settings.
//
// Input: the slot file. The two bytes past a slot's 1088, which every load ignores, choose
// the variables the panel reads the month and day from.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/sjis.h"
#include "engine/save/save_panel.h"
#include "engine/save/slots.h"
#include "engine/shell/controls.h"
#include "engine/shell/engine.h"
#include "engine/shell/startup.h"
#include "fuzz/fuzz_support.h"
#include "platform/headless/headless_engine.h"

namespace {

using tamrik::Engine;
using tamrik::headless::HeadlessEngine;

constexpr int kTicks = 40;
constexpr int kMaxInstructions = 2000;

const tamrik::fuzz::GameFolder* game = nullptr;

// msg mode 1 with the four name macros, a click wait, the end.
const std::uint8_t kInit[] = {21, 1, 0x10, '&', 0x11, '/', 0x12, '&', 0x13, 0, 22, 255};

void Check(bool ok) {
  if (!ok) std::abort();
}

// The stores loaded from a file of at least a slot's size are its words.
void CheckStoresAre(const Engine& e, const std::uint8_t* data) {
  const auto word = [data](std::size_t at) {
    return static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
  };
  for (std::size_t i = 0; i < 256; ++i) {
    Check(static_cast<std::uint16_t>(e.script.work[i]) == word(tamrik::kSlotHeaderSize + 2 * i));
    Check(e.script.flag[i] == word(tamrik::kSlotHeaderSize + 512 + 2 * i));
  }
}

void CheckNames(const Engine& e) {
  for (const auto& name : e.script.mcr) Check(name.size() <= tamrik::kNameMax);
}

int Spin(Engine& e, const char* name) {
  return e.controls[name].value;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tamrik::fuzz::InitQt();
  static const tamrik::fuzz::GameFolder folder;
  game = &folder;
  folder.Scenario("INIT", kInit, sizeof kInit);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  game->ResetSlots();
  game->Slot("DATA00", data, size);
  game->Slot("DATA01", data, size);
  const bool whole = size >= tamrik::kSlotFileSize;

  HeadlessEngine h(640, 480);
  int instructions = 0;
  h.engine.script.on_step = [&](std::uint16_t, std::uint8_t) {
    if (++instructions > kMaxInstructions) tamrik::Shutdown(h.engine);
  };
  tamrik::StartupOptions options;
  options.exe_folder = game->slots();
  options.data_dir = game->data();
  if (!h.Start(options)) return 0;
  Engine& e = h.engine;
  if (whole) CheckStoresAre(e, data);
  CheckNames(e);

  // The load panel lists the slots and loads the first.
  e.save.savemode = false;
  e.save.monthvar = size > tamrik::kSlotFileSize ? data[tamrik::kSlotFileSize] : 10;
  e.save.dayvar = size > tamrik::kSlotFileSize + 1 ? data[tamrik::kSlotFileSize + 1] : 11;
  tamrik::OpenSavePanel(e);
  Check(e.controls["SaveList"].items.size() == 6);
  tamrik::ActOnControl(e, "SaveList", tamrik::ControlAction::Select, "0");
  tamrik::ActOnControl(e, "SaveButton", tamrik::ControlAction::Click);
  // Listing wrote the parking copy, which marks the live stores used; a used slot then loads.
  Check(e.save.slotused[0] == (whole && data[64] == 0 && data[65] == 0));
  if (e.save.slotused[0]) CheckStoresAre(e, data);
  CheckNames(e);
  tamrik::CloseSavePanel(e);

  for (int t = 0; t < kTicks && !e.shell.ended; ++t) h.Tick();
  if (e.shell.ended) return 0;

  // What a save writes loads back.
  const auto work = e.script.work;
  const auto flag = e.script.flag;
  const int reso = Spin(e, "ResoSpin"), mouse = Spin(e, "MouseSpin"), speed = Spin(e, "SpeedSpin");
  Check(tamrik::SaveSlot(e, 2));
  Check(e.script.work[0] == 0);
  e.script.work.fill(-1);
  e.script.flag.fill(0xFFFF);
  tamrik::LoadSlot(e, 2);
  Check(std::equal(work.begin() + 1, work.end(), e.script.work.begin() + 1));
  Check(e.script.work[0] == 0 && e.script.flag == flag);
  Check(Spin(e, "ResoSpin") == reso && Spin(e, "MouseSpin") == mouse &&
        Spin(e, "SpeedSpin") == speed);
  CheckNames(e);
  return 0;
}
