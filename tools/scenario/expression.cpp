/*
 * Compiles infix expressions to postfix codes closed by kEnd, and turns such codes back into
 * source. Each parsing function emits its operands before its operator, so the output needs no
 * tree. Going back, infix is used only if compiling it again yields the same codes; otherwise the
 * codes are spelled out one by one in postfix(...).
 */
#include "tools/scenario/expression.h"

#include <array>

#include "engine/script/expression_codes.h"

namespace tamrik::scenario {
namespace {

using namespace expression_code;

struct BinaryOp {
  std::string_view symbol;
  std::uint8_t code;
  int level;  // binding strength: 1 loosest
};

// Used for both parsing and printing, so a changed level alters where brackets are needed in both
// directions.
constexpr std::array<BinaryOp, 16> kBinaryOps = {{
    {"|", kOr, 1},
    {"^", kXor, 2},
    {"&", kAnd, 3},
    {"==", kEqual, 4},
    {"!=", kNotEqual, 4},
    {"<", kLess, 5},
    {">", kGreater, 5},
    {"<=", kLessOrEqual, 5},
    {">=", kGreaterOrEqual, 5},
    {"<<", kShiftLeft, 6},
    {">>", kShiftRight, 6},
    {"+", kAdd, 7},
    {"-", kSubtract, 7},
    {"*", kMultiply, 8},
    {"/", kDivide, 8},
    {"%", kRemainder, 8},
}};
// kTightestBinary must equal the highest level in the table, or Binary would skip the operators
// above it. The last two levels serve only the printing side.
constexpr int kLoosest = 1, kTightestBinary = 8, kUnaryLevel = 9, kAtomLevel = 10;

const BinaryOp* BinaryByCode(std::uint8_t code) {
  for (const auto& op : kBinaryOps) {
    if (op.code == code) return &op;
  }
  return nullptr;
}

// Emits the code and a two-byte index, so work[5] becomes kWork, 05, 00.
void Operand(TokenCursor& in, Emitter& out, std::uint8_t code, const char* what) {
  in.Expect("[");
  out.Byte(code);
  out.Index(ParseValue(in, what), what);
  in.Expect("]");
}

void Binary(TokenCursor& in, Emitter& out, int level);

void Primary(TokenCursor& in, Emitter& out) {
  const Token& t = in.Peek();
  if (t.kind == TokenKind::Number) {
    out.Byte(kLiteral);
    // Literals are 0 to 65535; -5 is compiled as the literal 5 followed by kNeg.
    out.Index({in.Next().number, ""}, "literal");
  } else if (in.IsName("work")) {
    in.Next();
    Operand(in, out, kWork, "variable");
  } else if (in.IsName("flag")) {
    in.Next();
    Operand(in, out, kFlag, "flag");
  } else if (in.IsName("abs")) {
    in.Next();
    in.Expect("(");
    Binary(in, out, kLoosest);
    in.Expect(")");
    out.Byte(kAbs);
  } else if (t.kind == TokenKind::Name) {
    // Any other name is a label or .equ value, filled in by a fixup. The keywords must be tested
    // before this.
    out.Byte(kLiteral);
    out.Index({0, in.Next().text}, "literal");
  } else if (in.Accept("(")) {
    Binary(in, out, kLoosest);
    in.Expect(")");
  } else if (in.IsPunct("=")) {
    throw SyntaxError("'=' is not an operator: write '==' to compare");
  } else {
    throw SyntaxError("expected a value but found " + in.Describe());
  }
}

// Calls itself before emitting, so the operator nearest the value comes first: -~x gives x, kNot,
// kNeg.
void Unary(TokenCursor& in, Emitter& out) {
  if (in.Accept("-")) {
    Unary(in, out);
    out.Byte(kNeg);
  } else if (in.Accept("~")) {
    Unary(in, out);
    out.Byte(kNot);
  } else {
    Primary(in, out);
  }
}

// Parses operators of one level, with tighter ones handled by the call for level + 1. Because the
// right side is parsed one level up, equal operators group to the left: 10 - 3 - 2 gives 10, 3,
// subtract, 2, subtract.
void Binary(TokenCursor& in, Emitter& out, int level) {
  if (level > kTightestBinary) return Unary(in, out);
  Binary(in, out, level + 1);
  for (;;) {
    const BinaryOp* found = nullptr;
    for (const auto& op : kBinaryOps) {
      if (op.level == level && in.IsPunct(op.symbol)) found = &op;
    }
    if (!found) return;
    in.Next();
    Binary(in, out, level + 1);
    out.Byte(found->code);
  }
}

// Writes the codes in the order given without checking that the operands balance, so sequences
// that have no infix form can be written too. A '-' here is the subtract code, not a sign;
// negation is neg.
void Postfix(TokenCursor& in, Emitter& out) {
  in.Expect("(");
  while (!in.Accept(")")) {
    const Token& t = in.Peek();
    if (t.kind == TokenKind::End) throw SyntaxError("postfix( without its ')'");
    if (in.IsName("work")) {
      in.Next();
      Operand(in, out, kWork, "variable");
    } else if (in.IsName("flag")) {
      in.Next();
      Operand(in, out, kFlag, "flag");
    } else if (in.IsName("neg") || in.IsName("abs") || in.IsName("drop")) {
      out.Byte(t.text == "neg" ? kNeg : t.text == "abs" ? kAbs : kDrop);
      in.Next();
    } else if (t.kind == TokenKind::Number || t.kind == TokenKind::Name) {
      out.Byte(kLiteral);
      out.Index(ParseValue(in, "literal"), "literal");
    } else if (in.Accept("#")) {
      const Token& n = in.Next();
      // kEnd would close the expression early, and the codes from kLiteral to kFlag need two
      // operand bytes that #N does not write.
      if (n.kind != TokenKind::Number || n.number == kEnd || n.number > 255 ||
          (n.number >= kLiteral && n.number <= kFlag)) {
        throw SyntaxError("#N takes a code 1-20 or 24-255");
      }
      out.Byte(static_cast<std::uint8_t>(n.number));
    } else if (in.Accept("~")) {
      out.Byte(kNot);
    } else {
      const BinaryOp* found = nullptr;
      for (const auto& op : kBinaryOps) {
        if (in.IsPunct(op.symbol)) found = &op;
      }
      if (!found) throw SyntaxError("unexpected " + in.Describe() + " in postfix(...)");
      in.Next();
      out.Byte(found->code);
    }
  }
}

// The level is that of the outermost operator in the text and decides whether brackets are needed.
struct Node {
  std::string text;
  int level;
};

std::string Wrapped(const Node& n, bool wrap) {
  return wrap ? "(" + n.text + ")" : n.text;
}

// Runs the codes on a stack of texts instead of numbers. It gives up on a missing operand, a code
// with no infix form such as kDrop, or anything but one value left at the end.
std::optional<std::string> RenderInfix(const std::vector<std::uint8_t>& codes) {
  std::vector<Node> stack;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const std::uint8_t c = codes[i];
    if (HasOperand(c)) {
      if (i + 2 >= codes.size()) return std::nullopt;
      const std::string n = std::to_string(codes[i + 1] | (codes[i + 2] << 8));
      i += 2;
      stack.push_back({c == kLiteral ? n : (c == kWork ? "work[" : "flag[") + n + "]", kAtomLevel});
    } else if (const BinaryOp* op = BinaryByCode(c)) {
      if (stack.size() < 2) return std::nullopt;
      const Node right = stack.back();
      stack.pop_back();
      Node& left = stack.back();
      // The right side is bracketed at equal level too, since the parser groups to the left. Thus
      // 10 - (3 - 2) keeps its brackets, while (10 - 3) - 2 is printed as 10 - 3 - 2.
      left = {Wrapped(left, left.level < op->level) + " " + std::string(op->symbol) + " " +
                  Wrapped(right, right.level <= op->level),
              op->level};
    } else if (c == kAbs || c == kNeg || c == kNot) {
      if (stack.empty()) return std::nullopt;
      Node& x = stack.back();
      if (c == kAbs) {
        x = {"abs(" + x.text + ")", kAtomLevel};
      } else {
        // A text that already starts with a sign is bracketed as well: negating -5 gives -(-5).
        const bool wrap = x.level < kUnaryLevel || x.text[0] == '-' || x.text[0] == '~';
        x = {(c == kNeg ? "-" : "~") + Wrapped(x, wrap), kUnaryLevel};
      }
    } else {
      return std::nullopt;
    }
  }
  if (stack.size() != 1) return std::nullopt;
  return stack[0].text;
}

// Prints the codes in order, using #N for those without a notation of their own.
std::string RenderPostfix(const std::vector<std::uint8_t>& codes) {
  std::string out = "postfix(";
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (i > 0) out += ' ';
    const std::uint8_t c = codes[i];
    if (HasOperand(c) && i + 2 < codes.size()) {
      const std::string n = std::to_string(codes[i + 1] | (codes[i + 2] << 8));
      i += 2;
      out += c == kLiteral ? n : (c == kWork ? "work[" : "flag[") + n + "]";
    } else if (const BinaryOp* op = BinaryByCode(c)) {
      out += op->symbol;
    } else if (c == kAbs || c == kNeg || c == kNot || c == kDrop) {
      out += c == kAbs ? "abs" : c == kNeg ? "neg" : c == kNot ? "~" : "drop";
    } else {
      out += "#" + std::to_string(c);
    }
  }
  return out + ")";
}

}  // namespace

void CompileExpression(TokenCursor& in, Emitter& out) {
  if (in.IsName("postfix") && in.IsPunct("(", 1)) {
    in.Next();
    Postfix(in, out);
  } else {
    Binary(in, out, kLoosest);
  }
  if (in.IsPunct("=")) throw SyntaxError("'=' is not an operator: write '==' to compare");
  // A comma is left unread for the caller, as it separates this operand from the next.
  if (!in.AtEnd() && !in.IsPunct(",")) {
    throw SyntaxError("unexpected " + in.Describe() + " after the expression");
  }
  out.Byte(kEnd);
}

// Counts the closing kEnd, and gives 0 if there is none. Codes with an operand are stepped over as
// 3 bytes, so an operand byte equal to kEnd does not end the expression.
std::size_t ExpressionLength(const std::uint8_t* bytes, std::size_t size, std::size_t at) {
  std::size_t i = at;
  while (i < size) {
    const std::uint8_t c = bytes[i];
    if (c == kEnd) return i + 1 - at;
    i += HasOperand(c) ? 3 : 1;
  }
  return 0;
}

std::string RenderExpression(const std::vector<std::uint8_t>& codes) {
  if (const auto infix = RenderInfix(codes)) {
    try {
      TokenCursor in(Tokenize(*infix));
      Emitter check;
      CompileExpression(in, check);
      // The codes arrive without kEnd, which the compiler adds, so it is appended before
      // comparing. A mismatch or a syntax error falls through to the postfix form.
      std::vector<std::uint8_t> expected = codes;
      expected.push_back(kEnd);
      if (in.AtEnd() && check.bytes == expected) return *infix;
    } catch (const SyntaxError&) {
    }
  }
  return RenderPostfix(codes);
}

}  // namespace tamrik::scenario
