/*
 * Builds JSON by appending to one string as the caller walks its data. Keys, values and opening
 * brackets first pass through Separate, which decides on a comma from two flags. No stack of open
 * containers is kept, because a container that has just closed is itself a member, so its parent
 * is no longer empty. Pairing brackets and giving each key a value is left to the caller.
 */
#include "platform/record/json_writer.h"

#include <cstdio>

namespace tamrik::record {
namespace {

// The length of the well-formed UTF-8 sequence at the start of s, or 0 when it is not one;
// then *bad is the length of its longest well-formed beginning (at least 1), which stands
// for one replacement character.
std::size_t SequenceLength(std::string_view s, std::size_t* bad) {
  const auto b = static_cast<unsigned char>(s[0]);
  std::size_t need = 0;
  // The range narrows after E0 and F0 to refuse overlong forms, after ED to refuse surrogates and
  // after F4 to refuse values above U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  }
  std::size_t i = 1;
  for (; i <= need && i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (i == 1 ? (c < lo || c > hi) : (c & 0xC0) != 0x80) break;
  }
  // For E2 82 41 the loop stops at i = 2, so *bad is 2: one replacement character is written and
  // the 41 is read afresh as "A".
  if (need > 0 && i == need + 1) return i;
  *bad = i;
  return 0;
}

}  // namespace

void JsonWriter::Separate() {
  // The key has already written any comma and cleared first_, so its value only has to use up the
  // flag.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_) out_ += ',';
  first_ = false;
}

void JsonWriter::Open(char bracket) {
  Separate();
  out_ += bracket;
  first_ = true;
}

void JsonWriter::Close(char bracket) {
  out_ += bracket;
  first_ = false;
}

void JsonWriter::Key(std::string_view key) {
  Separate();
  Quote(key);
  out_ += ':';
  after_key_ = true;
}

void JsonWriter::String(std::string_view utf8) {
  Separate();
  Quote(utf8);
}

void JsonWriter::Quote(std::string_view utf8) {
  out_ += '"';
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t bad = 0;
    const std::size_t length = SequenceLength(utf8.substr(at), &bad);
    if (length == 0) {
      out_ += "\xEF\xBF\xBD";  // U+FFFD
      at += bad;
      continue;
    }
    if (length > 1) {
      out_.append(utf8, at, length);
      at += length;
      continue;
    }
    const auto c = static_cast<unsigned char>(utf8[at++]);
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out_ += buf;
        } else {
          out_ += static_cast<char>(c);
        }
    }
  }
  out_ += '"';
}

void JsonWriter::Int(std::int64_t v) {
  Separate();
  out_ += std::to_string(v);
}

void JsonWriter::Bool(bool v) {
  Separate();
  out_ += v ? "true" : "false";
}

}  // namespace tamrik::record
