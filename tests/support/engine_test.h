// An engine started on a game folder whose scenario INIT only waits for a click. A test lays
// out more of the folder (pictures, sprites, its own INIT) in PrepareGame, before the start.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/shell/engine.h"
#include "support/fixtures.h"

namespace tamrik::test {

class EngineTest : public testing::Test {
 protected:
  explicit EngineTest(int screen_w = 1024, int screen_h = 768)
      : screen_w_(screen_w), screen_h_(screen_h) {}

  void SetUp() override {
    game_.ScenarioSource("INIT", "click");
    PrepareGame();
    h_ = StartEngine(game_, screen_w_, screen_h_);
    ASSERT_TRUE(h_->engine.shell.started);
  }
  // Runs before the engine starts, on the game folder.
  virtual void PrepareGame() {}
  Engine& e() { return h_->engine; }

  GameFolder game_;
  std::unique_ptr<headless::HeadlessEngine> h_;

 private:
  int screen_w_, screen_h_;
};

}  // namespace tamrik::test
