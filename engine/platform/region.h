// A few rectangles that together cover what changed on a surface. A rectangle that overlaps
// or touches one already held merges with it into their bounding box; past kMaxRects
// everything merges into one. The rectangles always cover every pixel added, and may cover
// more.
#pragma once

#include <array>

#include "engine/platform/geometry.h"

namespace tamrik {

class Region {
 public:
  static constexpr int kMaxRects = 8;

  void Add(const Rect& r);
  void Add(const Region& other);
  void Clear() { count_ = 0; }
  bool Empty() const { return count_ == 0; }
  int Size() const { return count_; }
  const Rect* begin() const { return rects_.data(); }
  const Rect* end() const { return rects_.data() + count_; }
  // The bounding box of all rectangles (empty when the region is).
  Rect Bounds() const;

 private:
  std::array<Rect, kMaxRects> rects_{};
  int count_ = 0;
};

// The smallest rectangle holding both (an empty one takes no part).
Rect Union(const Rect& a, const Rect& b);
// The common part of both, empty when they do not overlap.
Rect Intersection(const Rect& a, const Rect& b);

}  // namespace tamrik
