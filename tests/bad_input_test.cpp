// Data from old, copied or hand-edited media: each kind of bad input ends in a clear message
// or a defined outcome, never in a crash or a read outside a buffer. The README's "Bad input"
// table lists these cases with the tests of the other subsystems.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/profile.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Cat;
using test::W;

constexpr std::string_view kOverrun = "シナリオの命令がファイルの終わりを越えています。";

// Ticks until the program ends (at most n).
void RunTicks(headless::HeadlessEngine& h, int n) {
  for (int i = 0; i < n && !h.engine.shell.ended; ++i) h.Tick();
}

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A file that ends inside an instruction leaves the rest of the image as it was (zero at
// start-up): the engine runs on through the zero bytes, which are harmless instructions,
// and stops with a message where an instruction runs past the image's last byte.
TEST(BadInput, ScenarioFilesThatEndTooSoonStopWithAMessageAtTheImageEnd) {
  // Bytes: files cut short, which the assembler does not write.
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty file", {}},
      {"cut inside an operand", {0, 7}},
      {"cut inside an expression", {3, 1, 0, 21}},
      {"cut inside a text", {24, 'N', 'E'}},
  };
  for (const auto& c : cases) {
    test::GameFolder game;
    game.Scenario("INIT", c.bytes);
    auto h = test::StartEngine(game);
    ASSERT_TRUE(h->engine.shell.started) << c.what;
    RunTicks(*h, 5);
    EXPECT_TRUE(h->engine.shell.ended) << c.what;
    ASSERT_FALSE(h->dialogs.shown.empty()) << c.what;
    EXPECT_EQ(h->dialogs.shown.back().kind, DialogKind::Error) << c.what;
  }
}

TEST(BadInput, AnEmptyScenarioRunsIntoTheImageEnd) {
  test::GameFolder game;
  game.Scenario("INIT", {});
  auto h = test::StartEngine(game);
  RunTicks(*h, 5);
  ASSERT_EQ(h->dialogs.shown.size(), 1u);
  EXPECT_EQ(h->dialogs.shown[0].text, kOverrun);
}

// Pictures that are not BMP files, or not whole ones.
std::vector<std::pair<const char*, Bytes>> CorruptPictures() {
  Bytes header = Cat({{'B', 'M'}, W(0), W(0), W(0), W(0), W(54), W(0), W(40), W(0)});
  const auto le32 = [](std::uint32_t v) { return Cat({W(v & 0xFFFF), W(v >> 16)}); };
  const Bytes huge = Cat({header, le32(100000), le32(100000), W(1), W(24), Bytes(24, 0)});
  const Bytes negative_width = Cat({header, le32(0x80000000u), le32(480), W(1), W(24),
                                    Bytes(24, 0)});
  const Bytes cut = Cat({header, le32(640), le32(480), W(1), W(24), Bytes(24, 0), Bytes(100, 7)});
  const Bytes palette_past_end = Cat({header, le32(64), le32(64), W(1), W(8), Bytes(16, 0),
                                      le32(100000), Bytes(4, 0)});
  return {
      {"zero bytes", {}},
      {"a wrong header", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
      {"a huge declared size", huge},
      {"a negative width", negative_width},
      {"pixels cut short", cut},
      {"a palette past the end", palette_past_end},
  };
}

TEST(BadInput, ACorruptStartupPictureEndsTheProgramWithItsName) {
  for (const auto& [what, bytes] : CorruptPictures()) {
    test::GameFolder game;
    game.ScenarioSource("INIT", "end");
    test::WriteFile(game.root() / "data" / "CG" / "KURO.BMP", bytes);
    auto h = test::StartEngine(game);
    EXPECT_FALSE(h->engine.shell.started) << what;
    EXPECT_EQ(h->engine.shell.exit_code, 1) << what;
    ASSERT_EQ(h->dialogs.shown.size(), 1u) << what;
    EXPECT_EQ(h->dialogs.shown[0].kind, DialogKind::Error);
    EXPECT_NE(h->dialogs.shown[0].text.find("KURO.BMP"), std::string::npos) << what;
  }
}

// The picture instruction passes over a picture it cannot load, as over a missing one, and
// the scenario goes on.
TEST(BadInput, ACorruptPictureInPlayIsPassedOver) {
  for (const auto& [what, bytes] : CorruptPictures()) {
    test::GameFolder game;
    game.ScenarioSource("INIT", "picture \"BAD\"\nset 1, 1\nclick");
    test::WriteFile(game.root() / "data" / "CG" / "BAD.BMP", bytes);
    auto h = test::StartEngine(game);
    RunTicks(*h, 100);
    EXPECT_FALSE(h->engine.shell.ended) << what;
    EXPECT_EQ(h->engine.script.work[1], 1) << what;
    EXPECT_EQ(h->engine.gfx.cgname, "") << what;
  }
}

TEST(BadInput, AMissingDataFolderEndsWithTheNameOfTheFirstPicture) {
  test::TempDir dir;
  const std::string state = dir.str() + "state.json";
  EXPECT_EQ(test::RunRunner({"--data", dir.str() + "no/such/folder", "--slots", dir.str(),
                             "--state", state}),
            1);
  const std::string json = Slurp(state);
  EXPECT_NE(json.find("\"ended\":true"), std::string::npos);
  EXPECT_NE(json.find("no/such/folder/CG/KURO.BMP"), std::string::npos) << json;
}

// Settings files written by hand or by other tools: whatever they hold, DatPath reads as
// its value or as missing ("x"), cut to the 254 bytes the engine's buffer holds.
TEST(BadInput, OddSettingsFilesReadAsAValueOrAsMissing) {
  const std::string long_value(100000, 'a');
  const struct {
    const char* what;
    std::string text;
    std::string expected;
  } cases[] = {
      {"no section", "DatPath=/d/\n", "x"},
      {"a key without value", "[TAMRIK]\nDatPath\n", "x"},
      {"a key with an empty value", "[TAMRIK]\nDatPath=\n", ""},
      {"an unclosed section", "[TAMRIK\nDatPath=/d/\n", "x"},
      {"a very long line", "[TAMRIK]\nDatPath=" + long_value + "\n", long_value.substr(0, 254)},
      {"a very long line before it", "[TAMRIK]\n" + long_value + "\nDatPath=/d/\n", "/d/"},
      {"bytes that are not Shift-JIS", "[TAMRIK]\n\xff\xfe\x80=\x81\nDatPath=/d/\xff\xa0/\n",
       "/d/\xff\xa0/"},
      {"zero bytes", std::string("[TAMRIK]\0\nDatPath=/d/\0x\n", 24), std::string("/d/\0x", 5)},
      {"carriage returns only", "[TAMRIK]\rDatPath=/d/\r", "x"},
      {"a byte-order mark", "\xef\xbb\xbf[TAMRIK]\nDatPath=/d/\n", "/d/"},
      {"a file over a megabyte", "[TAMRIK]\nDatPath=/d/\n" + std::string(1 << 20, ';'), "x"},
  };
  test::TempDir dir;
  const std::string file = dir.str() + "MORVANE.INI";
  for (const auto& c : cases) {
    test::WriteText(file, c.text);
    EXPECT_EQ(ReadProfileString(file, "TAMRIK", "DatPath", "x", 255), c.expected) << c.what;
    if (c.text.size() > (1 << 20)) {
      // Too long to be a settings file: writing would cut it, so it is left as it is.
      EXPECT_FALSE(WriteProfileString(file, "TAMRIK", "ExePath", "/i/"));
      EXPECT_EQ(fs::file_size(file), c.text.size());
      continue;
    }
    // Writing keeps the odd lines and makes the key readable.
    ASSERT_TRUE(WriteProfileString(file, "TAMRIK", "ExePath", "/i/")) << c.what;
    EXPECT_EQ(ReadProfileString(file, "TAMRIK", "ExePath", "x"), "/i/") << c.what;
    EXPECT_EQ(ReadProfileString(file, "TAMRIK", "DatPath", "x", 255), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace tamrik
