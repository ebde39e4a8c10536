#include "platform/web/web_dialogs.h"

#include <emscripten.h>

#include <string>

// Shows a modal box and waits for the player's answer (suspends the running call). buttons
// holds count button codes; returns the code of the button pressed.
EM_ASYNC_JS(int, tamrik_show_dialog, (int kind, const char* text, const int* buttons, int count), {
  const codes = Array.from(HEAP32.subarray(buttons >> 2, (buttons >> 2) + count));
  return await Module.tamrikPage.dialogs.show(kind, UTF8ToString(text), codes);
});

namespace tamrik::web {

DialogButton WebDialogs::Show(DialogKind kind, std::string_view utf8_text,
                              std::initializer_list<DialogButton> buttons) {
  int codes[4] = {};
  int count = 0;
  for (DialogButton b : buttons) {
    if (count < 4) codes[count++] = static_cast<int>(b);
  }
  if (count == 0) codes[count++] = static_cast<int>(DialogButton::OK);
  const std::string text(utf8_text);
  const int code = tamrik_show_dialog(static_cast<int>(kind), text.c_str(), codes, count);
  // An answer the box did not offer counts as its first button.
  DialogButton answer = static_cast<DialogButton>(codes[0]);
  for (int i = 0; i < count; ++i) {
    if (codes[i] == code) answer = static_cast<DialogButton>(code);
  }
  Keep(kind, text, answer);
  return answer;
}

}  // namespace tamrik::web
