/*
 * Writes operand values into the output, at once for a literal or by way of a fixup for a symbol.
 * The fixup carries the same limits that a literal is checked against, for use once the symbol is
 * known.
 */
#include "tools/scenario/emitter.h"

#include "tools/scenario/lexer.h"

namespace tamrik::scenario {

// The bytes must already exist. Going through unsigned gives two's complement, so -1 in two bytes
// becomes FF FF.
void Patch(std::vector<std::uint8_t>& bytes, std::size_t offset, int size, std::int64_t value) {
  const auto u = static_cast<std::uint64_t>(value);
  bytes[offset] = static_cast<std::uint8_t>(u & 0xFF);
  if (size == 2) bytes[offset + 1] = static_cast<std::uint8_t>((u >> 8) & 0xFF);
}

Value ParseValue(TokenCursor& in, const char* what) {
  const bool negative = in.Accept("-");
  const Token& t = in.Next();
  if (t.kind == TokenKind::Number) return {negative ? -t.number : t.number, ""};
  // A minus sign is accepted only before a number.
  if (t.kind == TokenKind::Name && !negative) return {0, t.text};
  throw SyntaxError(std::string("expected ") + what + " but found " +
                    (t.kind == TokenKind::End ? "the end of the line" : "'" + t.text + "'"));
}

void Emitter::Put(const Value& v, int size, std::int64_t min, std::int64_t max, const char* what) {
  const std::size_t at = bytes.size();
  // Reserves the space even for an unknown symbol, so the offsets of later labels are already
  // right.
  bytes.resize(at + size, 0);
  if (!v.symbol.empty()) {
    fixups.push_back({at, size, v.symbol, min, max, line});
    return;
  }
  if (v.number < min || v.number > max) {
    throw SyntaxError(std::string(what) + " " + std::to_string(v.number) + " is out of range " +
                      std::to_string(min) + " to " + std::to_string(max));
  }
  Patch(bytes, at, size, v.number);
}

}  // namespace tamrik::scenario
