/*
 * Lets C++ call the page's script: the functions in the bridge namespace hand their arguments to
 * JavaScript bodies. Strings and arrays cross as addresses in the WebAssembly heap, and bools as 0
 * or 1, which the script turns back with !!. Results too large for one number come back in
 * malloc'd blocks or in memory the caller supplies.
 */
#include "platform/web/web_bridge.h"

#include <emscripten.h>

// The page's script object: Module.tamrikPage (made in platform/web/page/main.js).

EM_JS(char*, tamrik_decode_sjis, (const std::uint8_t* bytes, int length), {
  const text = Module.tamrikPage.codec.decode(HEAPU8.subarray(bytes, bytes + length));
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

// For 3 encoded bytes the block is 7 long: the length at offset 0, the bytes from offset 4.
// Shifting out right by 2 turns the byte address into a 32-bit index.
EM_JS(std::uint8_t*, tamrik_encode_sjis, (const char* utf8), {
  const bytes = Module.tamrikPage.codec.encode(UTF8ToString(utf8));
  if (!bytes) return 0;
  const out = _malloc(4 + bytes.length);
  HEAPU32[out >> 2] = bytes.length;
  HEAPU8.set(bytes, out + 4);
  return out;
});

// The codes are copied with Array.from because a subarray is only a view of the heap, which may
// change while the call is suspended.
EM_ASYNC_JS(int, tamrik_show_dialog, (int kind, const char* text, const int* buttons, int count), {
  const codes = Array.from(HEAP32.subarray(buttons >> 2, (buttons >> 2) + count));
  return await Module.tamrikPage.dialogs.show(kind, UTF8ToString(text), codes);
});

EM_JS(void, tamrik_set_pointer_visible, (int visible), {
  Module.tamrikPage.setPointerVisible(!!visible);
});

EM_JS(void, tamrik_font_metrics, (int face, int bold, int height, int* out), {
  const m = Module.tamrikPage.text.metrics(face, !!bold, height);
  HEAP32[out >> 2] = m.ascent;
  HEAP32[(out >> 2) + 1] = m.descent;
  HEAP32[(out >> 2) + 2] = m.half;
});

EM_JS(int, tamrik_measure_run, (const char* utf8, int face, int bold, int height, int condensed), {
  return Module.tamrikPage.text.measure(UTF8ToString(utf8), face, !!bold, height, !!condensed);
});

// The subarray is a view, so what the page writes lands in the caller's mask, which must hold
// width * mask_height bytes.
EM_JS(void, tamrik_rasterize_run,
      (const char* utf8, int face, int bold, int height, int condensed, int x, int baseline,
       std::uint8_t* mask, int width, int mask_height), {
  Module.tamrikPage.text.rasterize(UTF8ToString(utf8), face, !!bold, height, !!condensed, x,
                                   baseline, HEAPU8.subarray(mask, mask + width * mask_height),
                                   width, mask_height);
});

// Runs from 0 to 86399999 and starts over at midnight: 01:02:03.004 gives 3723 * 1000 + 4 =
// 3723004.
EM_JS(std::uint32_t, tamrik_local_ms_of_day, (), {
  const d = new Date();
  return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds();
});

namespace tamrik::web::bridge {

// The block is sized by the UTF-8 length plus one for the closing zero.
char* DecodeSjis(const std::uint8_t* bytes, int length) { return tamrik_decode_sjis(bytes, length); }
std::uint8_t* EncodeSjis(const char* utf8) { return tamrik_encode_sjis(utf8); }
int ShowDialog(int kind, const char* utf8_text, const int* buttons, int count) {
  return tamrik_show_dialog(kind, utf8_text, buttons, count);
}
void SetPointerVisible(bool visible) { tamrik_set_pointer_visible(visible); }
void FontMetrics(int face, bool bold, int height, int* out) {
  tamrik_font_metrics(face, bold, height, out);
}
int MeasureRun(const char* utf8, int face, bool bold, int height, bool condensed) {
  return tamrik_measure_run(utf8, face, bold, height, condensed);
}
void RasterizeRun(const char* utf8, int face, bool bold, int height, bool condensed, int x,
                  int baseline, std::uint8_t* mask, int width, int mask_height) {
  tamrik_rasterize_run(utf8, face, bold, height, condensed, x, baseline, mask, width, mask_height);
}
std::uint32_t LocalMillisecondsOfDay() { return tamrik_local_ms_of_day(); }

}  // namespace tamrik::web::bridge
