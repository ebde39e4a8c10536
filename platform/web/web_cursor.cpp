/*
 * Passes show and hide requests to a counter and tells the page only when the pointer's visibility
 * flips.
 */
#include "platform/web/web_cursor.h"

#include <emscripten.h>

EM_JS(void, tamrik_set_pointer_visible, (int visible), {
  Module.tamrikPage.setPointerVisible(!!visible);
});

namespace tamrik::web {

int WebCursor::ShowCursor(bool show) {
  const bool was = Visible();
  const int count = count_.Change(show);
  if (Visible() != was) tamrik_set_pointer_visible(Visible());
  return count;
}

}  // namespace tamrik::web
