// An engine on a game folder. By default it starts before each test on a scenario INIT that
// only waits for a click; a test lays out more of the folder (pictures, sprites, its own INIT)
// in PrepareGame, before the start. A fixture whose tests each bring their own scenario
// passes kStartInTest and calls StartGame once the folder is laid out.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/shell/engine.h"
#include "support/fixtures.h"

namespace tamrik::test {

class EngineTest : public testing::Test {
 protected:
  enum StartAt { kStartInSetUp, kStartInTest };

  explicit EngineTest(int screen_w = 1024, int screen_h = 768, StartAt start = kStartInSetUp)
      : screen_w_(screen_w), screen_h_(screen_h), start_(start) {}
  explicit EngineTest(StartAt start) : EngineTest(1024, 768, start) {}

  void SetUp() override {
    game_.ScenarioSource("INIT", "click");
    if (start_ == kStartInTest) return;
    PrepareGame();
    StartGame();
  }
  // Runs before the engine starts, on the game folder.
  virtual void PrepareGame() {}
  // Starts the engine (again) on the game folder as it is now.
  void StartGame() { StartGame(screen_w_, screen_h_); }
  void StartGame(int screen_w, int screen_h) {
    h_ = StartEngine(game_, screen_w, screen_h);
    ASSERT_TRUE(h_->engine.shell.started);
  }
  Engine& e() { return h_->engine; }

  GameFolder game_;
  std::unique_ptr<headless::HeadlessEngine> h_;

 private:
  int screen_w_, screen_h_;
  StartAt start_;
};

}  // namespace tamrik::test
