/*
 * Gathers changed rectangles into a short list whose members neither overlap nor touch. Add folds
 * each newcomer into what it meets, using Union, and Bounds folds the whole list the same way.
 */
#include "engine/platform/region.h"

#include <algorithm>

namespace tamrik {
namespace {

bool OverlapOrTouch(const Rect& a, const Rect& b) {
  // Edges are exclusive, so <= also joins neighbours: a Right of 10 meets a Left of 10.
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

}  // namespace

Rect Union(const Rect& a, const Rect& b) {
  // Without this, an empty rectangle at the origin, such as the one Bounds starts from, would
  // stretch the result to (0, 0).
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

Rect Intersection(const Rect& a, const Rect& b) {
  const Rect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
               std::min(a.Bottom, b.Bottom)};
  return r.Empty() ? Rect{} : r;
}

void Region::Add(const Rect& r) {
  if (r.Empty()) return;
  Rect merged = r;
  // A merge can make the box reach rectangles it did not touch before: look again.
  for (int i = 0; i < count_;) {
    if (OverlapOrTouch(merged, rects_[i])) {
      merged = Union(merged, rects_[i]);
      // The last rectangle fills the gap, so order is not kept.
      rects_[i] = rects_[--count_];
      i = 0;
    } else {
      ++i;
    }
  }
  if (count_ == kMaxRects) {
    for (int i = 0; i < count_; ++i) merged = Union(merged, rects_[i]);
    count_ = 0;
  }
  rects_[count_++] = merged;
}

void Region::Add(const Region& other) {
  for (const Rect& r : other) Add(r);
}

Rect Region::Bounds() const {
  Rect box{};
  for (const Rect& r : *this) box = Union(box, r);
  return box;
}

}  // namespace tamrik
