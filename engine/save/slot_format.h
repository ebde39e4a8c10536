// The slot file's format facts that every reader and writer of slot files shares: the engine,
// the installer and the browser page (which takes them generated from this header).
//
// A slot file is kSlotFileSize bytes and begins with kSlotSignature (seven letters and a zero
// byte). Its name is "DATA" and the slot's number in two upper-case hexadecimal digits: DATA00
// is the start-up slot, the source of every slot an installation makes; DATA01 to DATA06
// are the player's six slots; DATAFF is the parking copy the save panel writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tamrik {

inline constexpr std::size_t kSlotFileSize = 1088;
inline constexpr std::size_t kSlotHeaderSize = 64;
inline constexpr char kSlotSignature[] = "Morvane";
inline constexpr std::size_t kSlotSignatureSize = sizeof kSlotSignature;

inline constexpr std::string_view kSlotNamePrefix = "DATA";
inline constexpr std::string_view kStartupSlotName = "DATA00";
inline constexpr int kFirstPlayerSlot = 1;
inline constexpr int kLastPlayerSlot = 6;
inline constexpr std::uint8_t kParkingSlot = 255;

// The file name of slot n: "DATA" and two upper-case hexadecimal digits.
inline std::string SlotNumberName(std::uint8_t n) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string(kSlotNamePrefix) + kDigits[n >> 4] + kDigits[n & 15];
}

// Whether name is one of the player's slots DATA01 to DATA06, in this letter case.
inline bool IsPlayerSlotName(std::string_view name) {
  for (int n = kFirstPlayerSlot; n <= kLastPlayerSlot; ++n) {
    if (name == SlotNumberName(static_cast<std::uint8_t>(n))) return true;
  }
  return false;
}

// Whether bytes begin with the slot signature.
inline bool HasSlotSignature(const std::uint8_t* bytes, std::size_t size) {
  return size >= kSlotSignatureSize && std::memcmp(bytes, kSlotSignature, kSlotSignatureSize) == 0;
}
inline bool HasSlotSignature(const std::vector<std::uint8_t>& head) {
  return HasSlotSignature(head.data(), head.size());
}

}  // namespace tamrik
