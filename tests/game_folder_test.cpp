// The rule that finds a game folder among the files of a folder given, as the installer's
// folders and disc images and the browser page's folders picked or dropped all take it.
#include "engine/save/game_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tamrik {
namespace {

// One row of either test below: a folder listing, the files in it that count as signed, and the
// path expected back. No disk is touched, since the signature check is answered from the row
// itself.
struct Case {
  const char* what;
  std::vector<std::string> paths;
  // Spelled exactly as in paths, because the lookup is case-sensitive: "tamrik/data00" must be
  // repeated in lower case to count as signed.
  std::set<std::string> signed_slots;  // the files that begin with the slot signature
  // Compared as the path was given, not normalised; nullopt means that no slot may be found.
  std::optional<std::string> found;    // the start-up slot the rule takes
};

// Several rows list the losing candidate first, so the result must come from the rule's preference
// and not from list order. An unsigned candidate is passed over for the next one.
TEST(GameFolder, TheStartupSlotIsTakenAtTheTopOrInTamrikAndNowhereElse) {
  const Case cases[] = {
      {"the game folder inside",
       {"TAMRIK/SNX/START.SNX", "TAMRIK/DATA00"},
       {"TAMRIK/DATA00"},
       "TAMRIK/DATA00"},
      {"the game folder itself", {"SNX/START.SNX", "DATA00"}, {"DATA00"}, "DATA00"},
      {"lower case", {"tamrik/data00"}, {"tamrik/data00"}, "tamrik/data00"},
      {"mixed case", {"Tamrik/Data00"}, {"Tamrik/Data00"}, "Tamrik/Data00"},
      {"TAMRIK/DATA00 before DATA00 at the top",
       {"DATA00", "TAMRIK/DATA00"},
       {"DATA00", "TAMRIK/DATA00"},
       "TAMRIK/DATA00"},
      {"the exact name before another spelling",
       {"tamrik/DATA00", "TAMRIK/DATA00"},
       {"tamrik/DATA00", "TAMRIK/DATA00"},
       "TAMRIK/DATA00"},
      {"an unsigned TAMRIK/DATA00 leaves DATA00 at the top",
       {"TAMRIK/DATA00", "DATA00"},
       {"DATA00"},
       "DATA00"},
      {"an unsigned DATA00", {"TAMRIK/DATA00", "DATA00"}, {}, std::nullopt},
      {"a DATA00 deeper down",
       {"Copy/TAMRIK/DATA00", "GAMES/DATA00"},
       {"Copy/TAMRIK/DATA00", "GAMES/DATA00"},
       std::nullopt},
      {"a game folder under another name", {"OTHER/DATA00"}, {"OTHER/DATA00"}, std::nullopt},
      {"a name that only ends like the slot",
       {"XDATA00", "TAMRIK/DATA000"},
       {"XDATA00", "TAMRIK/DATA000"},
       std::nullopt},
      {"nothing", {}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that each row starts with no recorded reads.
    std::vector<std::size_t> asked;
    // The rule names a file by its index in paths; the callback notes the index before answering,
    // so refused files are recorded too.
    const auto at = FindStartupSlot(c.paths, [&](std::size_t i) {
      asked.push_back(i);
      return c.signed_slots.count(c.paths[i]) > 0;
    });
    std::optional<std::string> found;
    if (at) found = c.paths[*at];
    EXPECT_EQ(found, c.found) << c.what;
    // Only a file that the rule would take is ever read.
    for (std::size_t i : asked) {
      const std::string& p = c.paths[i];
      // DATA00 has 6 characters and TAMRIK/DATA00 has 6 + 1 + 6 = 13, whatever the case; XDATA00
      // (7) or TAMRIK/DATA000 (14) would fail here.
      EXPECT_TRUE(p.size() == 6 || p.size() == 13) << c.what << ": read " << p;
    }
  }
}

// A drop allows one leading folder more than the rule above: Copy/TAMRIK/DATA00 is found here but
// not there, while Deeper/Games/TAMRIK/DATA00 lies one level too deep.
TEST(GameFolder, ADropIsTheFolderGivenOrHoldsIt) {
  const Case cases[] = {
      {"a folder picked that holds TAMRIK/",
       {"Copy/TAMRIK/SNX/START.SNX", "Copy/TAMRIK/DATA00"},
       {"Copy/TAMRIK/DATA00"},
       "Copy/TAMRIK/DATA00"},
      {"the game folder picked", {"MyGame/data00"}, {"MyGame/data00"}, "MyGame/data00"},
      {"TAMRIK/ dropped", {"TAMRIK/DATA00"}, {"TAMRIK/DATA00"}, "TAMRIK/DATA00"},
      {"the game's files dropped", {"SNX/START.SNX", "DATA00"}, {"DATA00"}, "DATA00"},
      {"the second of two folders dropped",
       {"Music/DATA00", "Game/TAMRIK/DATA00"},
       {"Game/TAMRIK/DATA00"},
       "Game/TAMRIK/DATA00"},
      {"a DATA00 deeper down",
       {"Deeper/Games/TAMRIK/DATA00"},
       {"Deeper/Games/TAMRIK/DATA00"},
       std::nullopt},
      {"an unsigned DATA00", {"NotAGame/TAMRIK/DATA00"}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto at = FindStartupSlotInDrop(
        c.paths, [&](std::size_t i) { return c.signed_slots.count(c.paths[i]) > 0; });
    std::optional<std::string> found;
    // The result is an index, so it is dereferenced only when present; otherwise found stays empty
    // and matches an expected nullopt.
    if (at) found = c.paths[*at];
    EXPECT_EQ(found, c.found) << c.what;
  }
}

}  // namespace
}  // namespace tamrik
