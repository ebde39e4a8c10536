// A game folder for the benchmarks: the start-up pictures with busy content, scenario
// files written from bytes, and an engine started on it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_engine.h"

namespace tamrik::bench {

using Bytes = std::vector<std::uint8_t>;

inline Bytes W(std::uint16_t v) {
  return {static_cast<std::uint8_t>(v & 255), static_cast<std::uint8_t>(v >> 8)};
}
Bytes Cat(std::initializer_list<Bytes> parts);
// A text operand: the bytes and the terminating 0.
Bytes Text(const std::string& sjis);

// A picture with content in every pixel (a gradient with noise), so that no raster
// operation meets a trivial case.
Surface BusyPicture(int w, int h, std::uint32_t seed);

class BenchGame {
 public:
  BenchGame();
  ~BenchGame();
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  std::string data() const { return (root_ / "data").string() + "/"; }
  std::string slots() const { return (root_ / "slots").string() + "/"; }
  void Scenario(const std::string& name, const Bytes& bytes) const;
  void Picture(const std::string& name, const Surface& s) const;
  // Any file of the data folder, by its path there.
  void File(const std::string& path, const Bytes& bytes) const;

  // An engine started on this folder with INIT as the first scenario; aborts when the
  // start-up fails, since every figure would be meaningless.
  std::unique_ptr<headless::HeadlessEngine> Start() const;

 private:
  std::filesystem::path root_;
};

// Seconds taken by f, for benchmarks on manual time.
template <typename F>
double Seconds(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace tamrik::bench
