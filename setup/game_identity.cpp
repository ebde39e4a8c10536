/*
 * Derives a game's fingerprint from a folder or a disc image, and keeps it as a one-line record in
 * an install folder. IdentifyGame picks the reader; both readers gather the start-up slot's bytes,
 * the scenario list and the demo flag in the same form and hand them to Fingerprint, so a disc and
 * a folder holding the same game can match. RecordGame and RecordedGame share one text format and
 * must change together. Changing what is hashed, or its order, makes records already written
 * disagree with their games.
 */
#include "setup/game_identity.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/strings.h"
#include "engine/save/slot_format.h"
#include "setup/disc_image.h"

namespace tamrik::setup {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kMaxStartupSlot = 1 << 20;
constexpr std::string_view kScenarioFolder = "SNX";

// 64-bit FNV-1a: small, stable across builds and machines, and plenty to tell games apart.
class Fnv1a {
 public:
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The exclusive-or comes before the multiplication, which is what makes this FNV-1a and not
    // FNV-1. The unsigned product wraps modulo 2^64, as the hash requires.
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001b3ULL;
  }
  void Add(std::string_view text) { Add(text.data(), text.size()); }
  std::string Hex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Digit i counts from the low end, so a hash ending in af puts 'f' at out[15] and 'a' at
    // out[14]. Leading zeros stay, because RecordedGame refuses anything but 16 digits.
    for (int i = 0; i < 16; ++i) out[15 - i] = kDigits[(hash_ >> (4 * i)) & 0xf];
    return out;
  }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// Scenario files as upper-case names with their sizes, in name order.
using Scenarios = std::vector<std::pair<std::string, std::uint64_t>>;

GameId Fingerprint(const std::vector<std::uint8_t>& startup_slot, Scenarios scenarios, bool demo) {
  // Directory listings come in no fixed order, so without sorting the same folder could give
  // different fingerprints.
  std::sort(scenarios.begin(), scenarios.end());
  Fnv1a hash;
  hash.Add(startup_slot.data(), startup_slot.size());
  for (const auto& [name, size] : scenarios) {
    hash.Add(name);
    // The length is given because a plain "\0" would make an empty view. The separators keep
    // entries apart: "A1" of size 2 and "A" of size 12 would otherwise both hash as "A12".
    hash.Add(std::string_view("\0", 1));
    hash.Add(std::to_string(size) + "\n");
  }
  return {hash.Hex(), demo};
}

std::optional<GameId> IdentifyFolder(const std::string& folder) {
  const auto slot =
      ReadWholeFile(ResolvePath(folder + std::string(kStartupSlotName)), kMaxStartupSlot);
  if (!slot) return std::nullopt;
  Scenarios scenarios;
  std::error_code ec;
  const std::string snx = ResolvePath(folder + std::string(kScenarioFolder));
  // A game folder without scenarios (a test's, a broken copy) is known by DATA00 alone.
  if (std::error_code missing; fs::is_directory(snx, missing)) {
    for (const auto& entry : fs::directory_iterator(snx, ec)) {
      if (entry.is_regular_file(ec)) {
        scenarios.emplace_back(AsciiUpper(entry.path().filename().string()), entry.file_size(ec));
      }
    }
  }
  if (ec) return std::nullopt;
  // A missing marker is no failure here; it just means the game is not the demo.
  const bool demo = fs::is_regular_file(ResolvePath(folder + std::string(kDemoMarker)), ec);
  return Fingerprint(*slot, std::move(scenarios), demo);
}

std::optional<GameId> IdentifyImage(const Medium& medium) {
  const DiscImage image(medium.path);
  const auto entries = image.List();
  if (!entries) return std::nullopt;
  const std::string inner = AsciiUpper(medium.inner);
  const std::string snx = inner + std::string(kScenarioFolder) + "/";
  std::optional<std::string> slot_path;
  Scenarios scenarios;
  bool demo = false;
  for (const ImageEntry& e : *entries) {
    if (e.directory) continue;
    const std::string name = AsciiUpper(e.path);
    // Names are compared in upper case, but the path is kept as the image spells it for ReadHead.
    if (name == inner + std::string(kStartupSlotName)) slot_path = e.path;
    if (name == inner + std::string(kDemoMarker)) demo = true;
    // Only files directly in the folder count, as in IdentifyFolder: with inner "TAMRIK/",
    // "TAMRIK/SNX/A" is taken as "A" and "TAMRIK/SNX/OLD/A" is passed over.
    if (name.rfind(snx, 0) == 0 && name.find('/', snx.size()) == std::string::npos) {
      scenarios.emplace_back(name.substr(snx.size()), e.size);
    }
  }
  if (!slot_path) return std::nullopt;
  const auto slot = image.ReadHead(*slot_path, kMaxStartupSlot);
  if (!slot) return std::nullopt;
  return Fingerprint(*slot, std::move(scenarios), demo);
}

}  // namespace

std::optional<GameId> IdentifyGame(const Medium& medium) {
  return medium.kind == MediumKind::Image ? IdentifyImage(medium) : IdentifyFolder(medium.path);
}

std::optional<GameId> RecordedGame(const std::string& instdir) {
  const auto data = ReadWholeFile(instdir + std::string(kGameIdFile), 256);
  if (!data) return std::nullopt;
  std::string text(data->begin(), data->end());
  GameId game;
  game.fingerprint = text.substr(0, std::min<std::size_t>(16, text.find_first_of(" \n")));
  if (game.fingerprint.size() != 16 ||
      game.fingerprint.find_first_not_of("0123456789abcdef") != std::string::npos) {
    return std::nullopt;
  }
  // The mark must follow the 16 digits at once, at index 16, which is where RecordGame puts it.
  game.demo = text.find(" demo") == 16;
  return game;
}

bool RecordGame(const std::string& instdir, const GameId& game) {
  const std::string text = game.fingerprint + (game.demo ? " demo" : "") + "\n";
  return WriteFileAtomically(instdir + std::string(kGameIdFile),
                             std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string GameLabel(const GameId& game) {
  return game.demo ? "demo" : "game-" + game.fingerprint.substr(0, 8);
}

}  // namespace tamrik::setup
