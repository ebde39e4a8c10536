/*
 * Works out the places a pointer driven by keys or a pad can jump to. PointerStops picks the
 * source: a shown panel comes first, then the choice menu or the picture pick, told apart by the
 * procedure in MainProc. Panel stops come from climbing the controls' parent names, region stops
 * from a distance map over the pixels. Each call builds its list afresh from the current state and
 * changes none of it.
 */
#include "engine/input/pointer_stops.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>

#include "engine/shell/engine.h"
#include "engine/text/choice.h"
#include "engine/text/message.h"
#include "engine/text/pick.h"

namespace tamrik {
namespace {

// One hidden or disabled ancestor rules the control out. A parent name that finds no control ends
// the climb just as an empty one does.
bool Usable(const Controls& controls, const Control& c) {
  for (const Control* p = &c; p; p = p->parent.empty() ? nullptr : controls.Find(p->parent)) {
    if (!p->visible || !p->enabled) return false;
  }
  return true;
}

// The tab orders from the panel down to the control, and the control's place relative to
// the panel; empty when the control is not inside the panel.
bool PathInPanel(const Controls& controls, const Control& c, const std::string& panel,
                 std::vector<int>& tabs, Point& offset) {
  // PanelStops passes the same two variables for each control, so what the last climb left must go
  // first.
  tabs.clear();
  offset = {};
  for (const Control* p = &c; p; p = controls.Find(p->parent)) {
    if (p->name == panel) {
      offset.x += p->bounds.Left;
      offset.y += p->bounds.Top;
      // The climb gathers the innermost order first. Reversed, a control of order 2 in a group of
      // order 1 gives {1, 2}, which sorts after {1} and before {2}. The panel's own order is left
      // out.
      std::reverse(tabs.begin(), tabs.end());
      return true;
    }
    tabs.push_back(p->tab_order);
    offset.x += p->bounds.Left;
    offset.y += p->bounds.Top;
    if (p->parent.empty()) break;
  }
  return false;
}

bool Actionable(ControlKind kind) {
  return kind == ControlKind::Button || kind == ControlKind::Edit ||
         kind == ControlKind::SpinEdit || kind == ControlKind::RadioButton ||
         kind == ControlKind::ListBox;
}

}  // namespace

std::vector<PointerStop> ChoiceStops(const TextState& text) {
  std::vector<PointerStop> stops;
  const BoxRec& m = text.msg;
  for (int row = 0; row < text.selcnt; ++row) {
    // Half a row is added to reach the row's middle: with wpy 300 and fdy 20, row 2 gives 300 + 40
    // + 10 = 350.
    stops.push_back({{m.wpx + m.fdx, m.wpy + row * m.fdy + m.fdy / 2}, "", -1, -1});
  }
  return stops;
}

std::vector<PointerStop> RegionStops(const Surface& map, Point hot_spot) {
  const int w = map.Width();
  const int h = map.Height();
  if (w <= 0 || h <= 0) return {};
  // The region of each pixel (index in the colour table, or -1 for a colour that is none).
  std::vector<std::int8_t> region(static_cast<std::size_t>(w) * h, -1);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::int64_t colour = map.Pixel(x, y);
      for (std::size_t i = 0; i < col16.size(); ++i) {
        // The table entry's bits above the low 24 are masked off before comparing. If two entries
        // share a colour, the lower index takes the pixel.
        if (colour == (col16[i] & 0xFFFFFFu)) {
          region[static_cast<std::size_t>(y) * w + x] = static_cast<std::int8_t>(i);
          break;
        }
      }
    }
  }
  // Chessboard distance of each pixel to the nearest pixel of another region or the map's
  // edge, in two passes.
  std::vector<int> depth(region.size(), 0);
  const auto at = [w](int x, int y) { return static_cast<std::size_t>(y) * w + x; };
  const auto same = [&](int x, int y, std::int8_t r) {
    return x >= 0 && y >= 0 && x < w && y < h && region[at(x, y)] == r;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::int8_t r = region[at(x, y)];
      int d = 1;
      // Forward pass: these four neighbours come earlier in reading order, so their depths are
      // already set. A neighbour off the map or in another region leaves the pixel at 1.
      if (same(x - 1, y, r) && same(x, y - 1, r) && same(x - 1, y - 1, r) && same(x + 1, y - 1, r)) {
        d = 1 + std::min({depth[at(x - 1, y)], depth[at(x, y - 1)], depth[at(x - 1, y - 1)],
                          depth[at(x + 1, y - 1)]});
      }
      depth[at(x, y)] = d;
    }
  }
  // The backward pass brings in the borders to the right and below. In a 5 by 5 map of one colour,
  // the bottom row's middle pixel drops from 3 to 1, while the map's centre stays at 3.
  for (int y = h - 1; y >= 0; --y) {
    for (int x = w - 1; x >= 0; --x) {
      const std::int8_t r = region[at(x, y)];
      int& d = depth[at(x, y)];
      for (const auto& [dx, dy] : std::array<std::pair<int, int>, 4>{{{1, 0}, {0, 1}, {1, 1}, {-1, 1}}}) {
        d = std::min(d, same(x + dx, y + dy, r) ? depth[at(x + dx, y + dy)] + 1 : 1);
      }
    }
  }
  // Of each region's deepest pixels (a ridge along a long shape), the one nearest to
  // their middle.
  std::array<int, 16> deepest{};
  std::array<std::int64_t, 16> sum_x{}, sum_y{}, count{};
  for (std::size_t i = 0; i < region.size(); ++i) {
    // A pixel's depth is at least 1, so a 0 left in deepest marks a colour the map does not
    // contain.
    if (region[i] >= 0) deepest[region[i]] = std::max(deepest[region[i]], depth[i]);
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::int8_t r = region[at(x, y)];
      if (r < 0 || depth[at(x, y)] != deepest[r]) continue;
      sum_x[r] += x;
      sum_y[r] += y;
      ++count[r];
    }
  }
  std::array<Point, 16> centre{};
  std::array<std::int64_t, 16> nearest{};
  nearest.fill(INT64_MAX);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::int8_t r = region[at(x, y)];
      if (r < 0 || depth[at(x, y)] != deepest[r]) continue;
      // Both sides are scaled by count to compare with the mean in whole numbers. For a ridge at x
      // 3 and 4, the sum is 7 and the count 2, giving -1 and 1: a tie, which the strict comparison
      // below leaves to the first pixel.
      const std::int64_t dx = x * count[r] - sum_x[r], dy = y * count[r] - sum_y[r];
      const std::int64_t d = dx * dx + dy * dy;
      if (d < nearest[r]) {
        nearest[r] = d;
        centre[r] = {x, y};
      }
    }
  }
  std::vector<PointerStop> stops;
  for (int r = 0; r < 16; ++r) {
    if (deepest[r] == 0) continue;
    const Point p = centre[r];
    // A point nearer the left or top edge than the hot spot is held at 0: x 3 with a hot spot of 8
    // gives 0, not -5.
    stops.push_back({{std::max(0, p.x - hot_spot.x), std::max(0, p.y - hot_spot.y)}, "", -1, r});
  }
  std::sort(stops.begin(), stops.end(), [&](const PointerStop& a, const PointerStop& b) {
    return std::tie(a.at.y, a.at.x) < std::tie(b.at.y, b.at.x);
  });
  return stops;
}

std::vector<PointerStop> PanelStops(const Controls& controls, const std::string& panel) {
  struct Entry {
    std::vector<int> tabs;
    PointerStop stop;
  };
  std::vector<Entry> entries;
  std::vector<int> tabs;
  Point offset;
  for (const Control& c : controls.All()) {
    if (!Actionable(c.kind) || !Usable(controls, c)) continue;
    if (!PathInPanel(controls, c, panel, tabs, offset)) continue;
    // The offset already includes the control's own corner: panel 100, group 10 and button 5 make
    // 115, and a width of 40 puts the centre at 135.
    const Point centre{offset.x + c.bounds.Width() / 2, offset.y + c.bounds.Height() / 2};
    // The lines share one point and one tab path and differ only in item; an empty list box gives
    // no stop.
    if (c.kind == ControlKind::ListBox) {
      for (int i = 0; i < static_cast<int>(c.items.size()); ++i) {
        entries.push_back({tabs, {centre, c.name, i, -1}});
      }
    } else {
      entries.push_back({tabs, {centre, c.name, -1, -1}});
    }
  }
  // Stability keeps a list box's lines in order, as their keys are equal, and leaves controls with
  // equal tab paths in the order of All().
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.tabs < b.tabs; });
  std::vector<PointerStop> stops;
  for (Entry& e : entries) stops.push_back(std::move(e.stop));
  return stops;
}

std::optional<std::string> ActivePanel(const Engine& e) {
  std::optional<std::string> first;
  const Controls& controls = e.controls;
  for (const Control& c : controls.All()) {
    if (c.kind != ControlKind::Panel || !c.parent.empty() || !c.visible) continue;
    if (!first) first = c.name;
    // Climbs from the focused control to see whether it lies in this panel. With the focus
    // elsewhere, the first visible panel is used.
    for (const Control* f = controls.Find(controls.focus); f; f = controls.Find(f->parent)) {
      if (f->name == c.name) return c.name;
      if (f->parent.empty()) break;
    }
  }
  return first;
}

std::vector<PointerStop> PointerStops(const Engine& e) {
  // A shown panel settles the answer even when its list is empty, so a menu or pick behind it is
  // not offered.
  if (const auto panel = ActivePanel(e)) return PanelStops(e.controls, *panel);
  if (e.shell.hold || e.backlog.open) return {};
  if (e.shell.MainProc == &ChoiceProc) return ChoiceStops(e.text);
  if (e.shell.MainProc == &PickPressProc) {
    return RegionStops(e.gfx.CLS, PickHotSpot(e.gfx.CursorNumber));
  }
  return {};
}

}  // namespace tamrik
