// Shared pieces of the fuzz targets: the offscreen Qt application, a small game folder made
// once per process, and a reader that splits a fuzz input into fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tamrik::fuzz {

// Creates the offscreen QGuiApplication that picture decoding and text drawing need. Call
// once, from LLVMFuzzerInitialize.
void InitQt();

// A game folder in /dev/shm (else the temporary folder) with the start-up pictures, a names-free
// data folder, a well-formed start-up slot DATA00 and an empty slot folder. Removed at process
// exit.
class GameFolder {
 public:
  GameFolder();
  ~GameFolder();
  std::string data() const { return root_.string() + "/data/"; }
  std::string slots() const { return root_.string() + "/slots/"; }
  // Writes SNX/<name>.SNX.
  void Scenario(std::string_view name, const std::uint8_t* bytes, std::size_t size) const;
  // Writes the file name in the slot folder.
  void Slot(std::string_view name, const std::uint8_t* bytes, std::size_t size) const;
  // Puts the slot folder back to DATA00 alone, so that each input starts from the same files.
  void ResetSlots() const;

 private:
  std::filesystem::path root_;
};

// Fields taken from the front of a fuzz input; past its end every read gives zeros.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  std::size_t remaining() const { return empty() ? 0 : size_ - pos_; }
  std::uint8_t U8() { return empty() ? 0 : data_[pos_++]; }
  std::uint16_t U16() {
    const std::uint8_t lo = U8();
    return static_cast<std::uint16_t>(lo | (U8() << 8));
  }
  // Up to n bytes.
  std::string_view Take(std::size_t n) {
    n = std::min(n, remaining());
    std::string_view out(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return out;
  }
  // The bytes up to the next zero byte (which is consumed) or the end.
  std::string_view TakeUntilZero() {
    const std::size_t start = pos_;
    while (!empty() && data_[pos_] != 0) ++pos_;
    std::string_view out(reinterpret_cast<const char*>(data_ + start), pos_ - start);
    if (!empty()) ++pos_;
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// A well-formed 1088-byte slot file: signature, settings 100/1/32/WAVE, two names,
// work[0] = 1 (an empty slot, as the start-up file is made).
std::vector<std::uint8_t> StartupSlot();

}  // namespace tamrik::fuzz
