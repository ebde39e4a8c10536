// Reinstalling over an installation of another game: which of the installation's files count
// as saved games and move aside (every one of the six player slots, only whole signed slots
// whose variable 0 is 0), and a fresh folder each time it happens again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "setup/installer.h"
#include "support/fixtures.h"

namespace tamrik::setup {
namespace {
namespace fs = std::filesystem;
using test::Bytes;

// A slot file with the signature, variable 0 at 0 (a saved game) and a mark byte.
Bytes Saved(std::uint8_t mark) {
  Bytes b(1088, 0);
  std::memcpy(b.data(), "Morvane", 8);
  b[600] = mark;
  return b;
}

TEST(MoveSavesAside, OnlyThePlayerSlotsHoldingSavedGamesMove) {
  const Bytes saved = Saved(1);
  Bytes longer = saved, shorter = saved, low = saved, high = saved, unsigned_slot = saved;
  longer.push_back(0);
  shorter.pop_back();
  low[64] = 1;   // variable 0 is 1: a start-up slot's copy
  high[65] = 1;  // variable 0 is 256
  unsigned_slot[0] = 'm';
  const struct {
    const char* name;
    Bytes content;
    bool moves;
  } files[] = {
      {"DATA00", saved, false},  // the start-up slot is the installation's own
      {"DATA01", saved, true},          {"DATA02", longer, false},
      {"DATA03", shorter, false},       {"DATA04", low, false},
      {"DATA05", high, false},          {"DATA06", Saved(6), true},  // the last of the six
      {"DATAFF", saved, false},         {"DATA07", saved, false},
      {"SAVE01", unsigned_slot, false},
  };
  test::TempDir dir;
  const std::string inst = dir.str();
  for (const auto& f : files) test::WriteFile(inst + f.name, f.content);
  const auto aside = MoveSavesAside(inst, "demo");
  ASSERT_TRUE(aside);
  EXPECT_EQ(*aside, inst + "SAVES-demo/");
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(fs::exists(inst + f.name), !f.moves);
    EXPECT_EQ(fs::exists(*aside + f.name), f.moves);
    EXPECT_EQ(test::ReadFile((f.moves ? *aside : inst) + f.name), f.content);
  }
  // A slot without the signature holds no saved game either: nothing moves, no folder is made.
  test::WriteFile(inst + "DATA03", unsigned_slot);
  EXPECT_EQ(MoveSavesAside(inst, "demo"), std::string());
  EXPECT_FALSE(fs::exists(inst + "SAVES-demo-2"));
}

TEST(MoveSavesAside, EachTimeItHappensAgainTheSavesGoIntoAFolderOfTheirOwn) {
  test::TempDir dir;
  const std::string inst = dir.str();
  for (int time = 1; time <= 3; ++time) {
    SCOPED_TRACE(time);
    const std::string slot = "DATA0" + std::to_string(time);
    test::WriteFile(inst + slot, Saved(static_cast<std::uint8_t>(time)));
    const auto aside = MoveSavesAside(inst, "demo");
    ASSERT_TRUE(aside);
    EXPECT_EQ(*aside, inst + (time == 1 ? std::string("SAVES-demo/")
                                        : "SAVES-demo-" + std::to_string(time) + "/"));
    EXPECT_EQ(test::ReadFile(*aside + slot), Saved(static_cast<std::uint8_t>(time)));
    // Only this time's slot: the earlier ones stay in their own folders.
    EXPECT_EQ(std::distance(fs::directory_iterator(*aside), fs::directory_iterator()), 1);
  }
}

}  // namespace
}  // namespace tamrik::setup
