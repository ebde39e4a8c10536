// The calls from the engine into the page's script (platform/web/page/*.js). Each is a thin
// function over an object the page installs as Module.tamrikPage before the engine starts.
#pragma once

#include <cstdint>

namespace tamrik::web::bridge {

// Shift-JIS bytes to a UTF-8 string allocated with malloc (the caller frees it).
char* DecodeSjis(const std::uint8_t* bytes, int length);
// UTF-8 to Shift-JIS into a malloc'd block: 4 bytes of length, then the bytes; null when a
// character has no Shift-JIS form. The caller frees it.
std::uint8_t* EncodeSjis(const char* utf8);

// Shows a modal box and waits for the player's answer (suspends the running call). buttons
// holds count button codes; returns the code of the button pressed.
int ShowDialog(int kind, const char* utf8_text, const int* buttons, int count);

void SetPointerVisible(bool visible);

// Font metrics of a face (0 gothic, 1 proportional gothic) at a pixel height: ascent,
// descent and the advance of a half-width cell, written to out[0..2].
void FontMetrics(int face, bool bold, int height, int* out);
// Advance in whole pixels of a UTF-8 run; condensed runs are drawn at half width.
int MeasureRun(const char* utf8, int face, bool bold, int height, bool condensed);
// Draws a run white-on-black and sets mask[y * width + x] to 1 where a pixel is covered by
// half or more; the run's origin is (x, baseline) in the mask.
void RasterizeRun(const char* utf8, int face, bool bold, int height, bool condensed, int x,
                  int baseline, std::uint8_t* mask, int width, int mask_height);

std::uint32_t LocalMillisecondsOfDay();

}  // namespace tamrik::web::bridge
