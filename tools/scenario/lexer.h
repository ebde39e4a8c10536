// Tokens of one line of scenario assembly.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tamrik::scenario {

// A mistake in the source; the assembler adds the file and line.
class SyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TokenKind { Name, Number, String, Punct, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;         // a name, a punctuator, or a string's body with its escapes
  std::int64_t number = 0;  // the value of a number
};

// Splits a line into tokens; a ';' outside a string starts a comment. Names are letters,
// digits, '_' and '.', not starting with a digit. Numbers are decimal or 0x hexadecimal.
std::vector<Token> Tokenize(std::string_view line);

// Walks a token list; the list always ends with an End token.
class TokenCursor {
 public:
  explicit TokenCursor(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}
  const Token& Peek(std::size_t ahead = 0) const;
  const Token& Next();
  bool AtEnd() const { return Peek().kind == TokenKind::End; }
  // True (and consumed) when the next token is the punctuator p.
  bool Accept(std::string_view punct);
  bool IsPunct(std::string_view punct, std::size_t ahead = 0) const;
  bool IsName(std::string_view name, std::size_t ahead = 0) const;
  void Expect(std::string_view punct);
  std::string Describe() const;  // the next token, for messages

 private:
  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
};

}  // namespace tamrik::scenario
