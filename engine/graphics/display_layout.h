// The display layout: where the 640 x 480 picture stands in the window in each display mode,
// which picture pixel a window pixel points at and which window pixels show a picture pixel,
// whether the settings panel's scale applies, how small a desktop window may get, and how a
// page shows the whole window canvas in the browser. Every rule of these is here and nowhere
// else: the engine, the desktop window and the page ask these pure functions of plain values,
// which tests can ask without a window.
#pragma once

#include <optional>

#include "engine/platform/geometry.h"
#include "engine/shell/options.h"

namespace tamrik {

struct Size {
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(const Size&, const Size&) = default;
};

// The logical canvas every picture is drawn on, and the bounds a pointer is clamped to.
inline constexpr Size kPictureSize{640, 480};

// --- the picture in the window ---

// The picture's size at the settings panel's scale (percent): 640 x 480 at 100.
Size ScaledPictureSize(int scale);
// The picture's size in a window of the given size: in the original mode `kept`, the size
// the original mode gives it (the settings panel's scale, 100 % at start-up, or the size it
// keeps when the window is resized); in "fit" the largest 4:3 size that fits the window (at
// least 4 x 3); in "integer fit" the largest whole multiple of 640 x 480 that fits (at
// least 1).
Size PictureSizeInMode(DisplayMode mode, Size kept, Size window);
// The same with the original mode at the settings panel's scale (percent).
Point DispSizeForMode(DisplayMode mode, int scale, int screen_w, int screen_h);
// A picture of that size centred in the window (division truncating toward zero); larger
// than the window, it stands out on every side.
Rect CentredPicture(Size picture, Size window);

// --- window pixels and picture pixels ---

// The picture pixel that the pointer on window pixel `at` points at, clamped to 0-639 and
// 0-479 (fixed bounds, whatever the canvas's size); nothing while the picture rectangle has
// no width. The fit modes map exactly, so that a click lands on the canvas pixel shown under
// the pointer at any size; the original mode maps as the original did: k = canvas width *
// 256 div the rectangle's width, ((at - origin) * k + 128) div 256 on both axes (at 150 %
// the rectangle's last column maps to 637).
std::optional<Point> PicturePointAt(DisplayMode mode, const Rect& picture, Size canvas, Point at);
// The window pixels that PicturePointAt maps to picture pixel p, inside the picture
// rectangle: the other way of the same mapping. Empty for a pixel that no window pixel
// points at (a picture shown smaller than the canvas skips some).
Rect WindowPixelsOf(DisplayMode mode, const Rect& picture, Size canvas, Point p);
// The window pixel a pointer is put on to point at picture pixel p (keys and a pad drive the
// pointer in picture pixels): the first of WindowPixelsOf(p), so that PicturePointAt maps it
// back to p; for a pixel that no window pixel points at, the first that points past it on
// that axis (the rectangle's last pixel past its end). Nothing while the rectangle has no
// width.
std::optional<Point> WindowPointOf(DisplayMode mode, const Rect& picture, Size canvas, Point p);

// --- the settings panel and the desktop window ---

// The settings panel's scale sizes the picture only in the original mode, and only while
// no scenario locked it.
bool ScaleSpinEnabled(DisplayMode mode, bool locked_by_scenario);
// The smallest client area of a desktop window: at least 640 x 480, which holds every
// panel, and in the original mode the picture at its size (`picture`: none before the
// engine sized it); in the fit modes the picture follows the window instead.
Size SmallestClient(DisplayMode mode, Size picture);

// --- a page that scales the whole canvas ---

// How a platform shows the window canvas: pixel for pixel (a desktop window, the runner),
// or scaled as a whole to the room it has (a web page, which scales it to the browser).
enum class CanvasShown { PixelForPixel, ScaledWhole };
// The display mode in force: the player's choice where the canvas shows pixel for pixel.
// Where the platform scales the whole canvas, the picture fills the canvas (the fit mode,
// whose picture is the canvas when the canvas is 640 x 480): another size would only be
// scaled once more, or cut off; the settings panel's scale then stands disabled.
DisplayMode DisplayModeInForce(CanvasShown shown, DisplayMode chosen);

// Where a page shows the whole canvas in the browser's area (CSS pixels, from the area's
// top-left corner): as large as it fits, its proportions kept, centred.
struct CanvasPlacement {
  double left = 0;
  double top = 0;
  double scale = 1;
};
CanvasPlacement PlaceCanvas(double area_width, double area_height, Size canvas);
// The canvas pixel under a point of the area; a point outside the canvas maps to its edge.
Point CanvasPixelAt(const CanvasPlacement& placement, Size canvas, double x, double y);

}  // namespace tamrik
