// The expression evaluator on arbitrary byte code. The first input byte chooses where the
// code lies: at offset 0, or ending exactly at the image's last byte (so operands run past
// offset 65535). The flag range error ends the engine, which is a normal outcome.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/graphics/display.h"
#include "engine/script/image.h"
#include "engine/script/stores.h"
#include "engine/shell/engine.h"
#include "fuzz/fuzz_support.h"
#include "platform/headless/headless_engine.h"

namespace {

// The fault messages are drawn through these; the evaluator only needs them called.
class NoText final : public tamrik::TextRenderer {
 public:
  void TextOut(tamrik::Surface&, int, int, std::string_view) override {}
  int TextWidth(const tamrik::Font&, std::string_view) override { return 0; }
};
class PlainCodec final : public tamrik::TextCodec {
 public:
  std::string SjisToUtf8(std::string_view s) override { return std::string(s); }
  std::optional<std::string> Utf8ToSjis(std::string_view s) override { return std::string(s); }
};

tamrik::headless::HeadlessEngine* engine = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tamrik::fuzz::InitQt();
  static NoText text;
  static PlainCodec codec;
  static tamrik::headless::HeadlessEngine h(64, 32);
  h.platform.text = &text;
  h.platform.codec = &codec;
  tamrik::InitScreen(h.engine);
  engine = &h;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool at_end = data[0] & 1;
  ++data;
  --size;
  tamrik::Engine& e = engine->engine;
  e.shell.ended = false;
  engine->dialogs.shown.clear();
  engine->window.screen_text.clear();
  auto& s = e.script;
  for (int i = 0; i < 256; ++i) s.work[i] = static_cast<std::int16_t>(i * 2654435761u >> 16);
  for (int i = 0; i < 256; ++i) s.flag[i] = static_cast<std::uint16_t>(i * 40503u);
  s.snx.fill(0);
  const std::size_t n = std::min(size, s.snx.size());
  const std::size_t start = at_end ? s.snx.size() - n : 0;
  std::copy(data, data + n, s.snx.begin() + static_cast<std::ptrdiff_t>(start));
  tamrik::SetInx(e, static_cast<std::uint16_t>(start));
  try {
    // Expressions one after another, as a scenario's instructions would read them.
    for (int i = 0; i < 64 && !e.shell.ended; ++i) tamrik::Evaluate(e);
  } catch (const tamrik::ShutdownSignal&) {
  }
  return 0;
}
