/*
 * Narrows the rectangles written on the front surface to the pixels that really differ from a kept
 * copy, then brings that copy up to date. An invalid copy or a changed size skips the comparison
 * and reports the whole surface.
 */
#include "engine/graphics/presented_frame.h"

#include <algorithm>
#include <cstring>

namespace tamrik {
namespace {

// The bounding box of the pixels of r where a and b differ (empty when none does).
Rect DifferingBox(const Surface& a, const Surface& b, const Rect& r) {
  int left = r.Right, right = r.Left, top = r.Bottom, bottom = r.Top;
  const auto n = static_cast<std::size_t>(r.Width());
  for (int y = r.Top; y < r.Bottom; ++y) {
    const std::uint32_t* pa = a.Row(y) + r.Left;
    const std::uint32_t* pb = b.Row(y) + r.Left;
    // Skipping equal rows, zero-width ones included, guarantees the two unbounded scans below a
    // differing pixel to stop at.
    if (std::memcmp(pa, pb, n * 4) == 0) continue;
    int first = 0;
    while (pa[first] == pb[first]) ++first;
    int last = static_cast<int>(n) - 1;
    while (pa[last] == pb[last]) --last;
    left = std::min(left, r.Left + first);
    // Right is exclusive: with r.Left 10 and differences at offsets 3 to 5, the box spans 13 to
    // 16.
    right = std::max(right, r.Left + last + 1);
    top = std::min(top, y);
    bottom = y + 1;
  }
  return top < bottom ? Rect{left, top, right, bottom} : Rect{};
}

}  // namespace

Region PresentedFrame::TakeChanges(Surface& front) {
  const Region written = front.TakeChanged();
  Region changes;
  if (front.IsEmpty()) {
    valid_ = false;
    return changes;
  }
  shown_.copy_mode = CopyMode::SrcCopy;
  if (!valid_ || shown_.Width() != front.Width() || shown_.Height() != front.Height()) {
    shown_ = front;
    valid_ = true;
    changes.Add(front.Bounds());
    return changes;
  }
  for (const Rect& w : written) {
    const Rect box = DifferingBox(front, shown_, Intersection(w, front.Bounds()));
    if (box.Empty()) continue;
    // Copying at once keeps a later overlapping rectangle from reporting these pixels again.
    shown_.CopyRect(box, front, box);
    changes.Add(box);
  }
  shown_.TakeChanged();
  return changes;
}

}  // namespace tamrik
