// The whole engine on an arbitrary scenario image: the input is split into the image of
// "INIT" and a stream of player input, run through the headless core for a bounded number
// of ticks (one per input event and a few more). A refused start, an error box with Shutdown and a scenario that ends are normal
// outcomes; only a crash or a sanitizer report is a finding.
//
// Input: a little-endian word N, then N bytes of the image, then events of four bytes
// (kind, a, b, c), each applied before a tick.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/shell/engine.h"
#include "engine/shell/startup.h"
#include "fuzz/fuzz_support.h"
#include "platform/headless/headless_engine.h"
#include "platform/headless/input_script.h"

namespace {

using tamrik::fuzz::ByteReader;
using tamrik::headless::HeadlessEngine;
using tamrik::headless::InputEvent;

constexpr int kMaxTicks = 200;
constexpr int kTailTicks = 30;
// Instructions and message boxes over the whole run. A scenario caught in a loop runs a
// million instructions a tick, and one that loops over a fault shows a box or draws a
// message on each round: the run stops there, as a player would.
constexpr int kMaxInstructions = 20000;
constexpr std::size_t kMaxFaults = 16;

const tamrik::fuzz::GameFolder* game = nullptr;

const char* const kButtons[] = {"OK", "Cancel", "Yes", "No"};
const char* const kActions[] = {"click", "dblclick", "text", "select", "up", "down", "enter"};
const char* const kModifiers[] = {"none", "shift", "ctrl", "shift+ctrl", "alt", "ctrl+alt",
                                  "shift+alt", "shift+ctrl+alt"};
// Pieces of edit texts: ASCII, kana, a kanji, an empty piece, a backslash and a long run.
const char* const kTextPieces[] = {"a", "Z", " ", "あ", "ア", "山", "", "\\", "1234567890"};

// The event as the runner's input script would give it.
InputEvent MakeEvent(const HeadlessEngine& h, std::uint8_t kind, std::uint8_t a, std::uint8_t b,
                     std::uint8_t c) {
  InputEvent ev;
  switch (kind % 10) {
    case 0:
      ev.verb = "move";
      ev.args = {std::to_string(a * 3 + (c & 3)), std::to_string(b * 2 + (c >> 6))};
      break;
    case 1: ev.verb = "click"; ev.args = {a & 1 ? "right" : "left"}; break;
    case 2: ev.verb = "down"; ev.args = {a & 1 ? "right" : "left"}; break;
    case 3: ev.verb = "up"; break;
    case 4: ev.verb = "keydown"; ev.args = {kModifiers[a % 8]}; break;
    case 5: ev.verb = "keyup"; break;
    case 6: ev.verb = "answer"; ev.args = {kButtons[a % 4]}; break;
    default: {
      const auto& controls = h.engine.controls.All();
      if (controls.empty()) break;
      ev.verb = "widget";
      const std::string action = kActions[b % 7];
      ev.args = {controls[a % controls.size()].name, action};
      if (action == "select") ev.args.push_back(std::to_string(static_cast<int>(c) - 2));
      if (action == "text") {
        std::string text;
        for (int i = 0; i < (c & 7); ++i) text += kTextPieces[((c >> 3) + i % 2) % 9];
        ev.args.push_back(text);
      }
      break;
    }
  }
  return ev;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tamrik::fuzz::InitQt();
  static const tamrik::fuzz::GameFolder folder;
  game = &folder;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  const std::uint16_t image_size = in.U16();
  const std::string_view image = in.Take(image_size);
  game->Scenario("INIT", reinterpret_cast<const std::uint8_t*>(image.data()), image.size());
  game->ResetSlots();

  // A screen of the canvas's own size: presenting is a plain copy.
  HeadlessEngine h(640, 480);
  int instructions = 0;
  h.engine.script.on_step = [&](std::uint16_t, std::uint8_t) {
    if (++instructions > kMaxInstructions || h.dialogs.shown.size() > kMaxFaults ||
        h.window.screen_text.size() > kMaxFaults) {
      tamrik::Shutdown(h.engine);
    }
  };
  tamrik::StartupOptions options;
  options.exe_folder = game->slots();
  options.data_dir = game->data();
  if (!h.Start(options)) return 0;

  // One tick after each event, then a few for what the last events started.
  const int ticks = std::min<int>(kMaxTicks, static_cast<int>(in.remaining() / 4) + kTailTicks);
  for (int t = 0; t < ticks && !h.engine.shell.ended; ++t) {
    if (in.remaining() >= 4) {
      const std::uint8_t kind = in.U8(), a = in.U8(), b = in.U8(), c = in.U8();
      const InputEvent ev = MakeEvent(h, kind, a, b, c);
      if (!ev.verb.empty()) tamrik::headless::ApplyInput(h, ev);
      if (h.engine.shell.ended) break;
    }
    h.Tick();
  }
  return 0;
}
