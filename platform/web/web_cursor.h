// The system pointer over the page's canvas: where it is (set by the page's pointer events)
// and whether the page shows it.
#pragma once

#include "engine/platform/platform.h"
#include "engine/shell/front_end.h"

namespace tamrik::web {

class WebCursor final : public SystemCursor {
 public:
  int ShowCursor(bool show) override;
  Point Position() const override { return position; }
  bool Visible() const { return count_.Visible(); }

  Point position;  // window pixels, set by the page's pointer events

 private:
  CursorShowCount count_;
};

}  // namespace tamrik::web
