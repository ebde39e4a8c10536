#include "platform/web/web_text_codec.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Shift-JIS bytes to a UTF-8 string allocated with malloc (the caller frees it).
EM_JS(char*, tamrik_decode_sjis, (const std::uint8_t* bytes, int length), {
  const text = Module.tamrikPage.codec.decode(HEAPU8.subarray(bytes, bytes + length));
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

// UTF-8 to Shift-JIS into a malloc'd block: 4 bytes of length, then the bytes; null when a
// character has no Shift-JIS form. The caller frees it.
EM_JS(std::uint8_t*, tamrik_encode_sjis, (const char* utf8), {
  const bytes = Module.tamrikPage.codec.encode(UTF8ToString(utf8));
  if (!bytes) return 0;
  const out = _malloc(4 + bytes.length);
  HEAPU32[out >> 2] = bytes.length;
  HEAPU8.set(bytes, out + 4);
  return out;
});

namespace tamrik::web {

std::string WebTextCodec::SjisToUtf8(std::string_view sjis) {
  char* text = tamrik_decode_sjis(reinterpret_cast<const std::uint8_t*>(sjis.data()),
                                  static_cast<int>(sjis.size()));
  std::string out(text);
  std::free(text);
  return out;
}

std::optional<std::string> WebTextCodec::Utf8ToSjis(std::string_view utf8) {
  const std::string text(utf8);
  std::uint8_t* block = tamrik_encode_sjis(text.c_str());
  if (!block) return std::nullopt;
  std::uint32_t length = 0;
  std::memcpy(&length, block, sizeof length);
  std::string out(reinterpret_cast<const char*>(block) + 4, length);
  std::free(block);
  return out;
}

}  // namespace tamrik::web
