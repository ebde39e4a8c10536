/*
 * Turns one line of assembly source into a list of tokens and lets a parser walk that list with
 * lookahead. Tokenize goes left to right once, picks the kind of token from its first character
 * and throws SyntaxError at the first piece it cannot read. It closes the list with an End token,
 * which the cursor relies on: Peek answers with it for positions past the end, and Next stays on
 * it. The other cursor methods are built on these two, so parsers need no bounds checks of their
 * own.
 */
#include "tools/scenario/lexer.h"

#include <array>

namespace tamrik::scenario {
namespace {

bool IsNameStart(char c) {
  // The dot may start a name, so a word such as .equ is a single token.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '.';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsNameChar(char c) {
  return IsNameStart(c) || IsDigit(c);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::array<std::string_view, 4> kTwoCharPuncts = {"<<", ">>", "<=", ">="};
constexpr std::array<std::string_view, 2> kComparePuncts = {"==", "!="};
// The minus sign is a token of its own, so a Number is never negative: -5 gives a Punct and then a
// Number.
constexpr std::string_view kOneCharPuncts = ",:[]()@#+-*/%&|^~<>=!";

}  // namespace

std::vector<Token> Tokenize(std::string_view line) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == ';') {
      break;
    } else if (c == '"') {
      // A backslash skips the character after it, so \" does not close the string. The escapes
      // stay in the token's text for EncodeText to resolve.
      std::size_t j = i + 1;
      while (j < line.size() && line[j] != '"') j += line[j] == '\\' ? 2 : 1;
      // A backslash as the last character moves j one past the size, hence >= and not ==.
      if (j >= line.size()) throw SyntaxError("text without its closing '\"'");
      out.push_back({TokenKind::String, std::string(line.substr(i + 1, j - i - 1)), 0});
      i = j + 1;
    } else if (IsDigit(c)) {
      std::size_t j = i;
      std::int64_t value = 0;
      // A leading 0 without x stays decimal: 010 is 10, while 0x10 is 16.
      if (c == '0' && i + 1 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
        j = i + 2;
        if (j >= line.size() || HexDigit(line[j]) < 0) throw SyntaxError("'0x' without digits");
        while (j < line.size() && HexDigit(line[j]) >= 0) {
          value = value * 16 + HexDigit(line[j++]);
          // Testing after each digit stops the loop long before the 64-bit value could overflow.
          if (value > 0xFFFFFFFF) throw SyntaxError("number too large");
        }
      } else {
        while (j < line.size() && IsDigit(line[j])) {
          value = value * 10 + (line[j++] - '0');
          if (value > 0xFFFFFFFF) throw SyntaxError("number too large");
        }
      }
      // Without this, 12ab would split into the number 12 and the name ab. The message quotes the
      // text up to the first wrong character, here '12a'.
      if (j < line.size() && IsNameChar(line[j])) {
        throw SyntaxError("malformed number '" + std::string(line.substr(i, j - i + 1)) + "'");
      }
      out.push_back({TokenKind::Number, std::string(line.substr(i, j - i)), value});
      i = j;
    } else if (IsNameStart(c)) {
      std::size_t j = i;
      while (j < line.size() && IsNameChar(line[j])) ++j;
      out.push_back({TokenKind::Name, std::string(line.substr(i, j - i)), 0});
      i = j;
    } else {
      // Pairs are tried first, or << would become two < tokens. At the last character substr
      // yields one character, which matches no pair.
      const std::string_view two = line.substr(i, 2);
      bool matched = false;
      for (auto p : kTwoCharPuncts) matched = matched || p == two;
      for (auto p : kComparePuncts) matched = matched || p == two;
      if (matched) {
        out.push_back({TokenKind::Punct, std::string(two), 0});
        i += 2;
      } else if (kOneCharPuncts.find(c) != std::string_view::npos) {
        out.push_back({TokenKind::Punct, std::string(1, c), 0});
        ++i;
      } else {
        throw SyntaxError("unexpected character '" + std::string(1, c) + "'");
      }
    }
  }
  out.push_back({TokenKind::End, "", 0});
  return out;
}

const Token& TokenCursor::Peek(std::size_t ahead) const {
  const std::size_t at = pos_ + ahead;
  return at < tokens_.size() ? tokens_[at] : tokens_.back();
}

// The returned reference points into the cursor's own list, so it must not outlive the cursor.
const Token& TokenCursor::Next() {
  const Token& t = Peek();
  if (pos_ + 1 < tokens_.size()) ++pos_;
  return t;
}

// The kind is compared too, so a quoted "," is not taken for a comma.
bool TokenCursor::IsPunct(std::string_view punct, std::size_t ahead) const {
  const Token& t = Peek(ahead);
  return t.kind == TokenKind::Punct && t.text == punct;
}

bool TokenCursor::IsName(std::string_view name, std::size_t ahead) const {
  const Token& t = Peek(ahead);
  return t.kind == TokenKind::Name && t.text == name;
}

bool TokenCursor::Accept(std::string_view punct) {
  if (!IsPunct(punct)) return false;
  Next();
  return true;
}

void TokenCursor::Expect(std::string_view punct) {
  if (!Accept(punct))
    throw SyntaxError("expected '" + std::string(punct) + "' but found " + Describe());
}

std::string TokenCursor::Describe() const {
  const Token& t = Peek();
  switch (t.kind) {
    case TokenKind::End:
      return "the end of the line";
    case TokenKind::String:
      return "a text";
    default:
      return "'" + t.text + "'";
  }
}

}  // namespace tamrik::scenario
