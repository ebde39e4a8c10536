// Text operands written in assembly: UTF-8 with escapes for the control codes, the name
// macros and raw bytes, stored as Shift-JIS.
//
//   {n} new line (1)   {p} new page (2)   {w} wait for a click (5)
//   {c:N} colour N (3, N)   {s:N} size N (4, N)   {name:N} name macro N, 0-15 (16 + N)
//   {x:HH} one raw byte (hexadecimal)   \" \\ \{ a literal quote, backslash, brace
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamrik::scenario {

using ByteString = std::vector<std::uint8_t>;

// The bytes of a text operand, without its terminating 0, from the inside of a quoted text.
// Throws SyntaxError for unknown escapes, characters Shift-JIS lacks, a 0 byte, and a text
// whose last character would swallow the terminating 0 (a lone lead byte or code 3 or 4).
ByteString EncodeText(std::string_view body);

// The inside of a quoted text that encodes to exactly these bytes. The bytes are a text
// operand as the engine reads it (pairs after codes 3 and 4 and after lead bytes).
std::string RenderText(const ByteString& bytes);

// Length of the text operand starting at bytes[at], terminating 0 included, read the way the
// engine reads it; 0 when the end of the bytes comes first.
std::size_t TextOperandLength(const std::uint8_t* bytes, std::size_t size, std::size_t at);

}  // namespace tamrik::scenario
