#include "platform/web/web_cursor.h"

#include <emscripten.h>

EM_JS(void, tamrik_set_pointer_visible, (int visible), {
  Module.tamrikPage.setPointerVisible(!!visible);
});

namespace tamrik::web {

int WebCursor::ShowCursor(bool show) {
  const bool was = Visible();
  count_ += show ? 1 : -1;
  if (Visible() != was) tamrik_set_pointer_visible(Visible());
  return count_;
}

}  // namespace tamrik::web
