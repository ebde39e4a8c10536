// A game whose engine starts on first use, so that a test can lay out slot files first; the
// scenario INIT only waits for a click, and the cursor sprites that restoring a slot loads
// are there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/shell/engine.h"
#include "support/fixtures.h"
#include "support/slot_files.h"

namespace tamrik::test {

class SlotGameTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteCursorSprites(game_);
    game_.ScenarioSource("INIT", "click");
  }
  Engine& e() {
    if (!h_) {
      h_ = StartEngine(game_);
      EXPECT_TRUE(h_->engine.shell.started);
    }
    return h_->engine;
  }
  std::filesystem::path Slot(const std::string& name) const {
    return game_.root() / "slots" / name;
  }
  void WriteSlot(const std::string& name, const SlotSpec& layout) const {
    WriteFile(Slot(name), SlotBytes(layout));
  }
  const std::vector<record::ShownDialog>& Dialogs() { return h_->dialogs.shown; }

  GameFolder game_;
  std::unique_ptr<headless::HeadlessEngine> h_;
};

}  // namespace tamrik::test
