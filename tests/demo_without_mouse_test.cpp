// The demo title played with a gamepad alone and with the keyboard alone: every choice,
// every picture pick, the name entry (through the input method), saving and loading. The
// scripts hold no mouse verb, and the runner replays them to the same end.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <sstream>
#include <string>

#include "demo/player/demo_player.h"
#include "support/fixtures.h"

namespace tamrik::test {
namespace {

namespace fs = std::filesystem;

const std::string kDemo = TAMRIK_DEMO_DIR;

fs::path FreshSlots(const fs::path& slots) {
  return test::FreshSlotFolder(slots, kDemo + "/DATA00");
}

// The verbs of a script other than the keys', the pad's, the message box's answers and the
// input method's text.
std::vector<std::string> MouseVerbs(const std::string& script) {
  std::vector<std::string> found;
  std::istringstream lines(script);
  std::string tick, verb, rest;
  while (lines >> tick >> verb) {
    std::getline(lines, rest);
    const bool text = verb == "widget" && rest.find(" text ") != std::string::npos;
    if (verb != "key" && verb != "pad" && verb != "answer" && !text) found.push_back(verb + rest);
  }
  return found;
}

QJsonObject ReadState(const fs::path& file) {
  const Bytes raw = ReadFile(file);
  return QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(raw.data()),
                                            static_cast<qsizetype>(raw.size())))
      .object();
}

// Plays the plan with the device and with the mouse, and replays the device's script in the
// runner: the game ends as the mouse's does, and the runner ends as the play did.
void PlayAsTheMouseDoes(demo::Plan plan, demo::Device device, const std::string& verb) {
  TempDir dir;
  const fs::path slots = FreshSlots(dir.path() / "slots");
  const fs::path replay_slots = FreshSlots(dir.path() / "replay");
  const fs::path mouse_slots = FreshSlots(dir.path() / "mouse");
  demo::Player player(kDemo + "/data", slots, plan, device);
  const std::string script = player.Play(60000);
  const Engine& e = player.engine();
  ASSERT_TRUE(e.shell.ended) << "stopped in "
                             << (e.shell.MainProc ? e.shell.MainProc->name : "the interpreter");
  EXPECT_TRUE(player.plan().choices.empty());
  EXPECT_TRUE(player.plan().picks.empty());
  EXPECT_TRUE(player.plan().names.empty());
  EXPECT_TRUE(player.plan().panel.empty());
  EXPECT_EQ(MouseVerbs(script), std::vector<std::string>{});
  EXPECT_NE(script.find(" " + verb + "\n"), std::string::npos);

  demo::Player mouse(kDemo + "/data", mouse_slots, plan);
  mouse.Play(60000);
  ASSERT_TRUE(mouse.engine().shell.ended);
  EXPECT_EQ(e.script.flag, mouse.engine().script.flag);
  EXPECT_EQ(e.script.mcr, mouse.engine().script.mcr);
  // The slot files hold the same game (the clock and the draws aside, the flags saved).
  for (const char* name : {"DATA01", "DATA02"}) {
    EXPECT_EQ(ReadFile(slots / name).size(), ReadFile(mouse_slots / name).size()) << name;
  }

  const fs::path input = dir.path() / "play.txt", state = dir.path() / "state.json";
  WriteText(input, script);
  ASSERT_EQ(RunRunner({"--data", kDemo + "/data/", "--slots", replay_slots.string() + "/",
                       "--input", input.string(), "--state", state.string(), "--ticks", "60000"}),
            0);
  const QJsonObject s = ReadState(state);
  EXPECT_TRUE(s["ended"].toBool());
  EXPECT_EQ(s["tick"].toInt(), player.tick());
  const QJsonArray work = s["work"].toArray(), flags = s["flag"].toArray();
  for (int i = 0; i < 256; ++i) EXPECT_EQ(work[i].toInt(), e.script.work[i]) << "work " << i;
  for (int i = 0; i < 256; ++i) EXPECT_EQ(flags[i].toInt(), e.script.flag[i]) << "flag " << i;
  for (const char* name : {"DATA01", "DATA02"}) {
    EXPECT_EQ(ReadFile(replay_slots / name), ReadFile(slots / name)) << name;
  }
}

TEST(DemoWithoutMouse, ThePadAlonePlaysEveryChoiceAndPick) {
  PlayAsTheMouseDoes(demo::StraightThroughPlan(), demo::Device::Pad, "dpad-down");
}

TEST(DemoWithoutMouse, TheKeyboardAloneSavesPlaysAgainAndLoads) {
  PlayAsTheMouseDoes(demo::SavesPlan(), demo::Device::Keyboard, "down");
}

TEST(DemoWithoutMouse, ThePadAloneSavesAndLoads) {
  PlayAsTheMouseDoes(demo::SavesPlan(), demo::Device::Pad, "dpad-down");
}

}  // namespace
}  // namespace tamrik::test
