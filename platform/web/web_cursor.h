// The system pointer over the page's canvas: where it is (set by the page's pointer events)
// and whether the page shows it.
#pragma once

#include "engine/platform/platform.h"

namespace tamrik::web {

class WebCursor final : public SystemCursor {
 public:
  int ShowCursor(bool show) override;
  Point Position() const override { return position; }
  bool Visible() const { return count_ >= 0; }

  Point position;  // window pixels, set by the page's pointer events

 private:
  int count_ = 0;
};

}  // namespace tamrik::web
