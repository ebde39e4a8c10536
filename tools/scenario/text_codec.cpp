/*
 * Converts text operands between the escaped UTF-8 of the source and the Shift-JIS bytes of the
 * byte code. EncodeText handles escapes and characters one by one, then has CheckReadsBack walk
 * the finished bytes as a reader would. RenderText goes the other way and falls back to {x:HH} for
 * bytes that no character reproduces exactly. CheckReadsBack, RenderText and TextOperandLength all
 * use TakesArgument and IsLeadByte to decide which bytes form a pair; they must keep agreeing, or
 * a 0 inside a pair would be mistaken for the end of the text.
 */
#include "tools/scenario/text_codec.h"

#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cstdio>
#include <optional>

#include "engine/platform/sjis.h"
#include "engine/script/text_codes.h"
#include "tools/scenario/lexer.h"

namespace tamrik::scenario {
namespace {

using namespace text_code;

// An empty result means the character has no Shift-JIS form. A missing codec throws instead, so
// that it is not reported as a fault of the character.
ByteString EncodeChar(char32_t c) {
  // A fresh encoder each time: an error, once seen, stays with an encoder.
  QStringEncoder encoder("Shift_JIS");
  if (!encoder.isValid()) throw SyntaxError("the Shift-JIS codec is not available");
  const QString s = QString::fromUcs4(&c, 1);
  const QByteArray bytes = encoder.encode(s);
  if (encoder.hasError() || bytes.isEmpty()) return {};
  return ByteString(bytes.begin(), bytes.end());
}

// The one non-ASCII character these bytes stand for, when it encodes back to them.
std::optional<char32_t> DecodeChar(const ByteString& bytes) {
  QStringDecoder decoder("Shift_JIS");
  if (!decoder.isValid()) return std::nullopt;
  const QString s =
      decoder.decode(QByteArrayView(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (decoder.hasError()) return std::nullopt;
  const auto ucs4 = s.toUcs4();
  // ASCII results are refused because EncodeText writes ASCII as single bytes without the codec,
  // so a longer sequence would not come back.
  if (ucs4.size() != 1 || ucs4[0] < 0x80 || ucs4[0] == 0xFFFD) return std::nullopt;
  const auto c = static_cast<char32_t>(ucs4[0]);
  // Where two codes decode to the same character, encoding gives just one of them. The other has
  // to be shown as raw bytes to survive a round trip.
  if (EncodeChar(c) != bytes) return std::nullopt;
  return c;
}

// Decodes one UTF-8 code point at s[i]; advances i.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  // The caller guarantees i < s.size(). The lead byte gives the top bits and the number of
  // continuation bytes, which add six bits each: E3 81 82 gives 3, then 0xC1, then 0x3042.
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t c = 0;
  if (b < 0x80) {
    c = b;
  } else if ((b & 0xE0) == 0xC0) {
    c = b & 0x1F, extra = 1;
  } else if ((b & 0xF0) == 0xE0) {
    c = b & 0x0F, extra = 2;
  } else if ((b & 0xF8) == 0xF0) {
    c = b & 0x07, extra = 3;
  } else {
    throw SyntaxError("the source is not valid UTF-8");
  }
  ++i;
  for (int k = 0; k < extra; ++k, ++i) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      throw SyntaxError("the source is not valid UTF-8");
    }
    c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  }
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  const QString s = QString::fromUcs4(&c, 1);
  out += s.toStdString();
}

int ParseNumber(std::string_view digits, int base, int max, std::string_view escape) {
  if (digits.empty()) throw SyntaxError("{" + std::string(escape) + "} needs a number");
  int value = 0;
  for (char d : digits) {
    int v = -1;
    if (d >= '0' && d <= '9') v = d - '0';
    if (base == 16 && d >= 'a' && d <= 'f') v = d - 'a' + 10;
    if (base == 16 && d >= 'A' && d <= 'F') v = d - 'A' + 10;
    if (v < 0) throw SyntaxError("bad number in {" + std::string(escape) + "}");
    value = value * base + v;
    // Checking after every digit keeps value small: with max 255 and base 16 it never exceeds 255
    // * 16 + 15 = 4095, so a long run of digits cannot overflow.
    if (value > max) {
      throw SyntaxError("{" + std::string(escape) + "} is out of range 0 to " +
                        std::to_string(max));
    }
  }
  return value;
}

void AppendEscape(ByteString& out, std::string_view escape) {
  const auto put = [&out](std::initializer_list<int> codes) {
    for (int c : codes) out.push_back(static_cast<std::uint8_t>(c));
  };
  if (escape == "n") return put({kNewLine});
  if (escape == "p") return put({kNewPage});
  if (escape == "w") return put({kWait});
  // Without a colon, key is the whole escape and the block below is skipped, so {c} is an unknown
  // escape, while {c:} reaches ParseNumber and is told that it needs a number.
  const auto colon = escape.find(':');
  const std::string_view key = escape.substr(0, colon);
  const std::string_view arg = colon == std::string_view::npos ? "" : escape.substr(colon + 1);
  if (colon != std::string_view::npos) {
    if (key == "c") return put({kColour, ParseNumber(arg, 10, 255, escape)});
    if (key == "s") return put({kSize, ParseNumber(arg, 10, 255, escape)});
    if (key == "name") return put({kFirstMacro + ParseNumber(arg, 10, kTextMacros - 1, escape)});
    // The byte goes in as it is, even 0; whether it fits its place is settled by CheckReadsBack.
    if (key == "x") return put({ParseNumber(arg, 16, 255, escape)});
  }
  throw SyntaxError("unknown escape {" + std::string(escape) + "}");
}

// The bytes must read back as one text operand of exactly this length.
void CheckReadsBack(const ByteString& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t b = bytes[i];
    if (b == 0) throw SyntaxError("a 0 byte would end the text early");
    if (TakesArgument(b) || IsLeadByte(b)) {
      if (i + 1 == bytes.size()) {
        throw SyntaxError("the text ends inside a two-byte code, which would swallow its end");
      }
      // The second byte of a pair is skipped unchecked, so the 0 in {c:0} is accepted, while
      // {x:00} standing alone is rejected.
      ++i;
    }
  }
}

}  // namespace

ByteString EncodeText(std::string_view body) {
  ByteString out;
  std::size_t i = 0;
  while (i < body.size()) {
    const char c = body[i];
    if (c == '\\') {
      if (i + 1 >= body.size() ||
          (body[i + 1] != '"' && body[i + 1] != '\\' && body[i + 1] != '{')) {
        throw SyntaxError("unknown escape in text (use \\\", \\\\ or \\{)");
      }
      out.push_back(static_cast<std::uint8_t>(body[i + 1]));
      i += 2;
    } else if (c == '{') {
      const auto close = body.find('}', i);
      if (close == std::string_view::npos)
        throw SyntaxError("'{' without its '}' (write \\{ for a brace)");
      AppendEscape(out, body.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      const char32_t cp = NextCodePoint(body, i);
      // Control codes have to come from escapes, so a raw tab in the source is an error.
      if (cp < 0x20 || cp == 0x7F) throw SyntaxError("control character in text: use an escape");
      if (cp < 0x80) {
        out.push_back(static_cast<std::uint8_t>(cp));
      } else {
        const ByteString sjis = EncodeChar(cp);
        if (sjis.empty()) {
          std::string shown;
          AppendUtf8(shown, cp);
          throw SyntaxError("'" + shown + "' has no Shift-JIS form");
        }
        out.insert(out.end(), sjis.begin(), sjis.end());
      }
    }
  }
  // This needs the whole text, because a pair can span two pieces of source: a lead byte written
  // as {x:HH} takes the next byte, whatever produced it.
  CheckReadsBack(out);
  return out;
}

// The order of the branches matters. Pairs are consumed before the quote, backslash and brace
// test, so a second byte equal to 0x5C is not escaped as a backslash.
std::string RenderText(const ByteString& bytes) {
  std::string out;
  const auto raw = [&out](std::uint8_t b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "{x:%02X}", b);
    out += buf;
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t b = bytes[i];
    // A pair code in last place has no partner, so it skips the two-byte branches; a lone code 3
    // ends up as {x:03}.
    const bool has_next = i + 1 < bytes.size();
    if (b == kNewLine) {
      out += "{n}";
    } else if (b == kNewPage) {
      out += "{p}";
    } else if (b == kWait) {
      out += "{w}";
    } else if (TakesArgument(b) && has_next) {
      out += (b == kColour ? "{c:" : "{s:") + std::to_string(bytes[++i]) + "}";
    } else if (IsMacro(b)) {
      out += "{name:" + std::to_string(b - kFirstMacro) + "}";
    } else if (IsLeadByte(b) && has_next) {
      const ByteString pair = {b, bytes[i + 1]};
      if (const auto c = DecodeChar(pair)) {
        AppendUtf8(out, *c);
      } else {
        raw(b);
        raw(bytes[i + 1]);
      }
      // Both bytes are consumed even when they were written raw, which keeps the walk in step with
      // the pairing.
      ++i;
    } else if (b == '"' || b == '\\' || b == '{') {
      // A closing brace needs no backslash, since EncodeText looks for one only after an opening
      // brace.
      out += '\\';
      out += static_cast<char>(b);
    } else if (b >= 0x20 && b < 0x7F) {
      // Single bytes from 0x80 up, such as half-width katakana, may still decode to a character.
      // 0x7F is left out here and becomes {x:7F}, because EncodeText refuses it as a plain
      // character.
      out += static_cast<char>(b);
    } else if (const auto c = b >= 0x80 ? DecodeChar({b}) : std::nullopt) {
      AppendUtf8(out, *c);
    } else {
      raw(b);
    }
  }
  return out;
}

std::size_t TextOperandLength(const std::uint8_t* bytes, std::size_t size, std::size_t at) {
  std::size_t i = at;
  while (i < size) {
    const std::uint8_t b = bytes[i];
    if (b == 0) return i + 1 - at;
    // A 0 inside a pair does not end the text: 3, 0, 65, 0 has length 4. If a pair is cut off by
    // the end of the bytes, i passes size and the result is 0.
    i += (TakesArgument(b) || IsLeadByte(b)) ? 2 : 1;
  }
  return 0;
}

}  // namespace tamrik::scenario
