/*
 * Carries text, dialogs, pointer visibility and time between the engine and the page's bridge
 * functions. Text blocks the bridge returns are copied into a std::string and freed here. The
 * dialogs and the clock share an optional tick pointer: null records a dialog at tick 0 and makes
 * the clock use local time.
 */
#include "platform/web/web_platform.h"

#include <cstdlib>
#include <cstring>

#include "platform/web/web_bridge.h"

namespace tamrik::web {

std::string WebTextCodec::SjisToUtf8(std::string_view sjis) {
  char* text = bridge::DecodeSjis(reinterpret_cast<const std::uint8_t*>(sjis.data()),
                                  static_cast<int>(sjis.size()));
  std::string out(text);
  std::free(text);
  return out;
}

std::optional<std::string> WebTextCodec::Utf8ToSjis(std::string_view utf8) {
  const std::string text(utf8);
  std::uint8_t* block = bridge::EncodeSjis(text.c_str());
  if (!block) return std::nullopt;
  std::uint32_t length = 0;
  std::memcpy(&length, block, sizeof length);
  // Copied by the stored count, not up to a NUL.
  std::string out(reinterpret_cast<const char*>(block) + 4, length);
  std::free(block);
  return out;
}

// Buttons past the fourth are dropped and an empty list becomes OK, so codes[0] is set for the
// fallback answer.
DialogButton WebDialogs::Show(DialogKind kind, std::string_view utf8_text,
                              std::initializer_list<DialogButton> buttons) {
  int codes[4] = {};
  int count = 0;
  for (DialogButton b : buttons) {
    if (count < 4) codes[count++] = static_cast<int>(b);
  }
  if (count == 0) codes[count++] = static_cast<int>(DialogButton::OK);
  const std::string text(utf8_text);
  const int code = bridge::ShowDialog(static_cast<int>(kind), text.c_str(), codes, count);
  // An answer the box did not offer counts as its first button.
  DialogButton answer = static_cast<DialogButton>(codes[0]);
  for (int i = 0; i < count; ++i) {
    if (codes[i] == code) answer = static_cast<DialogButton>(code);
  }
  headless::Record(shown, unrecorded, headless::ShownDialog{tick ? *tick : 0, kind, text, answer});
  return answer;
}

// Only a change of visibility reaches the page: from 0, two hides count to -2 with one call, and
// two shows are needed before the next.
int WebCursor::ShowCursor(bool show) {
  const bool was = Visible();
  count_ += show ? 1 : -1;
  if (Visible() != was) bridge::SetPointerVisible(Visible());
  return count_;
}

std::uint32_t WebClock::MillisecondsOfDay() const {
  return tick ? *tick * 20u : bridge::LocalMillisecondsOfDay();
}

}  // namespace tamrik::web
