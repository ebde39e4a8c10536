// Whole-file reads and writes for the assembler and disassembler programs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamrik::scenario {

std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path);
// Writes safely (SafeFileWriter), so a failed write leaves any earlier file whole. False
// when the file could not be written.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace tamrik::scenario
