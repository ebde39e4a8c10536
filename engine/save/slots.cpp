#include "engine/save/slots.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/cursor.h"
#include "engine/platform/files.h"
#include "engine/platform/sjis.h"
#include "engine/save/config_panel.h"
#include "engine/save/save_panel.h"
#include "engine/script/image.h"
#include "engine/script/text_codes.h"
#include "engine/shell/engine.h"

namespace tamrik {
namespace {

constexpr std::size_t kNameFieldSize = 12;
// A name field keeps at least one zero byte, so a longer name is cut to this.
constexpr std::size_t kNameFieldMax = kNameFieldSize - 1;

// The sound-source buttons by their code in the file.
constexpr const char* kSourceButtons[] = {"MuteBtn", "WaveBtn", "MidiBtn", "MidiBtn2"};

void PutWord(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

std::uint16_t WordAt(const std::vector<std::uint8_t>& in, std::size_t at) {
  return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}

// The name as its field stores it: whole when it fits with a terminating zero, else cut
// to 11 bytes without splitting a double-byte character.
std::string_view FieldName(std::string_view name) { return CutWhole(name, kNameFieldMax); }

// The first sound-source button checked in the order Mute, Wave, Midi; none of them: 3.
std::uint8_t SourceCode(Engine& e) {
  for (std::uint8_t code = 0; code < 3; ++code) {
    if (e.controls[kSourceButtons[code]].checked) return code;
  }
  return 3;
}

// The four settings of a header with the signature. Each spin clamps to its range and runs
// its change handler when the value changes; the cursor sprite and the text speed follow
// the spins' values in any case.
void RestoreSettings(Engine& e, const std::array<std::uint8_t, kSlotHeaderSize>& h) {
  SetSpinValue(e, "ResoSpin", h[8]);
  SetSpinValue(e, "MouseSpin", h[9]);
  LoadCursorSprite(e, e.controls["MouseSpin"].value);
  SetSpinValue(e, "SpeedSpin", h[10]);
  SpeedSpinChange(e);
  const char* source = h[11] < std::size(kSourceButtons) ? kSourceButtons[h[11]] : "MuteBtn";
  if (!e.controls[source].enabled) source = "MuteBtn";
  CheckRadio(e, source);
}

}  // namespace

bool SlotFile::HasSignature() const { return HasSlotSignature(header.data(), header.size()); }

std::vector<std::uint8_t> SlotFile::Encode() const {
  std::vector<std::uint8_t> out(header.begin(), header.end());
  out.reserve(kSlotFileSize);
  for (std::int16_t v : work) PutWord(out, static_cast<std::uint16_t>(v));
  for (std::uint16_t v : flag) PutWord(out, v);
  return out;
}

std::string SlotFileName(const Engine& e, std::uint8_t n) {
  return e.shell.ExePath + SlotNumberName(n);
}

std::optional<SlotFile> ReadSlotFile(const std::string& path) {
  const auto data = ReadWholeFile(path, kSlotFileSize);
  if (!data || data->size() < kSlotFileSize) return std::nullopt;
  SlotFile slot;
  std::copy_n(data->begin(), kSlotHeaderSize, slot.header.begin());
  for (std::size_t i = 0; i < 256; ++i) {
    slot.work[i] = static_cast<std::int16_t>(WordAt(*data, kSlotHeaderSize + 2 * i));
    slot.flag[i] = WordAt(*data, kSlotHeaderSize + 512 + 2 * i);
  }
  return slot;
}

std::string SlotName(const SlotFile& slot, int offset,
                     const std::array<std::string, kMacros>& mcr) {
  // The same decoding as a text operand; the header counts as followed by zero bytes.
  const auto at = [&slot](std::size_t i) -> std::uint8_t {
    return i < kSlotHeaderSize ? slot.header[i] : 0;
  };
  std::size_t i = static_cast<std::size_t>(offset);
  const std::string s = ReadTextOperand([&] { return at(i++); }, mcr);
  return CutTo(s, kNameMax);
}

SlotFile LiveSlot(Engine& e) {
  SlotFile slot;
  std::memcpy(slot.header.data(), kSlotSignature, kSlotSignatureSize);
  slot.header[8] = static_cast<std::uint8_t>(e.controls["ResoSpin"].value);
  slot.header[9] = static_cast<std::uint8_t>(e.controls["MouseSpin"].value);
  slot.header[10] = static_cast<std::uint8_t>(e.controls["SpeedSpin"].value);
  slot.header[11] = SourceCode(e);
  for (const auto& [offset, macro] : kSlotNameFields) {
    const std::string_view name = FieldName(e.script.mcr[macro]);
    std::copy(name.begin(), name.end(), slot.header.begin() + offset);
  }
  e.script.work[0] = 0;
  slot.work = e.script.work;
  slot.flag = e.script.flag;
  return slot;
}

bool SaveSlot(Engine& e, std::uint8_t n) {
  return WriteFileAtomically(SlotFileName(e, n), LiveSlot(e).Encode());
}

void TakeSlotContent(Engine& e, const SlotFile& slot) {
  ScriptState& s = e.script;
  // The signature is read as a text operand, as the names are.
  if (SlotName(slot, 0, s.mcr) == std::string_view(kSlotSignature)) {
    RestoreSettings(e, slot.header);
    for (const auto& [offset, macro] : kSlotNameFields) s.mcr[macro] = SlotName(slot, offset, s.mcr);
  }
  s.work = slot.work;
  s.flag = slot.flag;
}

void LoadSlot(Engine& e, std::uint8_t n) {
  // The backlog belongs to the game that was played, not to the one loaded.
  BacklogClear(e);
  // A load borrows a level of the script stack; the return reloads the scenario and puts
  // inx back, so the game goes on where it was, at the same depth.
  PushLevel(e);
  if (const auto slot = ReadSlotFile(SlotFileName(e, n))) TakeSlotContent(e, *slot);
  ReturnScenario(e);
  CloseSavePanel(e);
}

}  // namespace tamrik
