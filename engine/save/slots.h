// Save-slot files: the live game data, names and settings in a slot file (slot_format.h).
//
// Layout (16-bit values little-endian):
//   0   8    the slot signature
//   8   1    window scale (ResoSpin), 9 cursor sprite (MouseSpin), 10 text speed (SpeedSpin)
//   11  1    sound source: 0 MuteBtn, 1 WaveBtn, 2 MidiBtn, 3 MidiBtn2
//   12  4    zero
//   16  4x12 names mcr[2], mcr[0], mcr[3], mcr[1], zero-padded
//   64  512  work[0..255]
//   576 512  flag[0..255]
// A slot whose stored work[0] is not 0 is empty: every save stores 0 there.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/save/slot_format.h"
#include "engine/script/script_state.h"

namespace tamrik {

struct Engine;

// Header offset of each name field and the macro it holds, in file order.
inline constexpr std::array<std::pair<int, int>, 4> kSlotNameFields{
    {{16, 2}, {28, 0}, {40, 3}, {52, 1}}};

// A slot file's content as stored.
struct SlotFile {
  std::array<std::uint8_t, kSlotHeaderSize> header{};
  std::array<std::int16_t, 256> work{};
  std::array<std::uint16_t, 256> flag{};

  bool HasSignature() const;
  bool Used() const { return work[0] == 0; }
  std::vector<std::uint8_t> Encode() const;
};

// ExePath + "DATA" + two upper-case hexadecimal digits.
std::string SlotFileName(const Engine& e, std::uint8_t n);

// The slot file at path; nullopt when it cannot be read or is shorter than a slot file
// (such a file is treated as absent). Bytes past the slot size are ignored.
std::optional<SlotFile> ReadSlotFile(const std::string& path);

// The name field at offset as a load restores it: decoded as a text operand (macros
// substituted from mcr) up to its zero byte, never past the header, cut to 16 bytes.
std::string SlotName(const SlotFile& slot, int offset, const std::array<std::string, kMacros>& mcr);

// The live data, names and settings as a slot file holds them; the live work[0] becomes 0
// (the used-slot mark).
SlotFile LiveSlot(Engine& e);

// Writes the live data, names and settings into slot n; the live work[0] becomes 0 (the
// used-slot mark). The file is replaced only once completely written: false when that
// failed, the slot then keeps its former content.
bool SaveSlot(Engine& e, std::uint8_t n);

// What a load takes from a slot's content: when the header has the signature, the four
// settings (each spin clamps and runs its change handler on a change; the cursor sprite and
// the text speed follow the spins in any case) and the four names as their fields hold
// them; then the variables and flags.
void TakeSlotContent(Engine& e, const SlotFile& slot);

// Restores the live state from slot n (names and settings only when the signature is
// there) and closes the save panel. The scenario continues where it was, at the same depth.
// A slot file that is missing, unreadable or short changes nothing.
void LoadSlot(Engine& e, std::uint8_t n);

}  // namespace tamrik
