// Test fixtures: a temporary game folder with the start-up pictures, scenario files
// written from assembly source or bytes, and an engine on headless platform services.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/geometry.h"
#include "platform/headless/headless_engine.h"

namespace tamrik::test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the build tree, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& file, const Bytes& data);
void WriteText(const std::filesystem::path& file, const std::string& text);
Bytes ReadFile(const std::filesystem::path& file);
// Writes a 24-bit BMP of w x h filled with colour.
void WriteBmp(const std::filesystem::path& file, int w, int h, Color fill);
// Writes a BMP from a surface.
void WriteBmp(const std::filesystem::path& file, const Surface& s);

// Points $TAMRIK_WINDIR (the settings folder) at a fresh folder for as long as it lives, then
// gives it back its former value, however the test ends.
class SettingsFolderScope {
 public:
  SettingsFolderScope();
  ~SettingsFolderScope();
  SettingsFolderScope(const SettingsFolderScope&) = delete;
  SettingsFolderScope& operator=(const SettingsFolderScope&) = delete;
  std::filesystem::path path() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::optional<std::string> saved_;
};

// A game folder: data/ with CG/ (the start-up pictures), SNX/, SOUND/ (the probe sounds),
// CURSOR/, and slots/.
class GameFolder {
 public:
  GameFolder();
  std::string data() const { return dir_.str() + "data/"; }
  std::string slots() const { return dir_.str() + "slots/"; }
  std::filesystem::path root() const { return dir_.path(); }
  // Writes SNX/<name>.SNX from its bytes.
  void Scenario(const std::string& name, const Bytes& bytes) const;
  // Writes SNX/<name>.SNX assembled from source.
  void ScenarioSource(const std::string& name, std::string_view source) const;
  void Picture(const std::string& name, int w, int h, Color fill) const;
  // Writes CURSOR/ sprites 8 x 8 for each cursor number: the picture black, the mask white.
  void Cursors(std::initializer_list<int> numbers) const;

 private:
  TempDir dir_;
};

// A slot folder as the installer leaves it: DATA00-DATA06 and DATAFF, each a copy of the
// start-up slot.
std::filesystem::path FreshSlotFolder(const std::filesystem::path& slots,
                                      const std::filesystem::path& startup_slot);

// An engine started on a game folder.
std::unique_ptr<headless::HeadlessEngine> StartEngine(const GameFolder& game, int screen_w = 1024,
                                                      int screen_h = 768);

// The bytes of scenario assembly source; a source with errors fails the test (warnings do not).
Bytes Assemble(std::string_view source);

// Little-endian word bytes.
inline Bytes W(std::uint16_t v) { return {static_cast<std::uint8_t>(v & 255), static_cast<std::uint8_t>(v >> 8)}; }
Bytes Cat(std::initializer_list<Bytes> parts);

// Runs tamrik-run with arguments; returns its exit status.
int RunRunner(const std::vector<std::string>& args, const std::string& env = {});

}  // namespace tamrik::test
