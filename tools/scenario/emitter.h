// The bytes an assembly produces, with the places still waiting for a symbol's value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamrik::scenario {

// A number written in the source: a literal, or a name of a label or of an .equ.
struct Value {
  std::int64_t number = 0;
  std::string symbol;  // empty for a literal
};

struct Fixup {
  std::size_t offset = 0;
  int size = 1;  // 1 or 2 bytes, little-endian
  std::string symbol;
  std::int64_t min = 0, max = 0;
  int line = 0;
};

class Emitter {
 public:
  void Byte(std::uint8_t b) { bytes.push_back(b); }
  void Raw(const std::vector<std::uint8_t>& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
  // A value of 1 or 2 bytes in [min, max]; a literal out of range throws SyntaxError.
  void Put(const Value& v, int size, std::int64_t min, std::int64_t max, const char* what);
  void Byte(const Value& v, const char* what) { Put(v, 1, -128, 255, what); }
  void Word(const Value& v, const char* what) { Put(v, 2, -32768, 65535, what); }
  void Index(const Value& v, const char* what) { Put(v, 2, 0, 65535, what); }

  std::vector<std::uint8_t> bytes;
  std::vector<Fixup> fixups;
  int line = 0;  // the source line being assembled, for fixups
};

class TokenCursor;

// A number (an optional '-' and digits) or a name, for an operand.
Value ParseValue(TokenCursor& in, const char* what);

// Writes value into the bytes at offset, little-endian.
void Patch(std::vector<std::uint8_t>& bytes, std::size_t offset, int size, std::int64_t value);

}  // namespace tamrik::scenario
