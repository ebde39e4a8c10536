/*
 * Turns assembly source into scenario bytes in a single pass over the lines. Labels and .equ names
 * share one symbol table, and an operand that names a symbol is emitted as zero bytes plus a
 * fixup, so a name may be used before it is defined. Finish fills in the fixups, which is why it
 * has to come after the last line. A syntax error ends only its own line, so one run can report
 * errors from many lines.
 */
#include "tools/scenario/assembler.h"

#include <algorithm>
#include <array>
#include <map>

#include "engine/script/opcodes.h"
#include "tools/scenario/emitter.h"
#include "tools/scenario/expression.h"
#include "tools/scenario/lexer.h"
#include "tools/scenario/text_codec.h"

namespace tamrik::scenario {
namespace {

// Positions are stored in 16-bit operands, which reach 0 to 65535.
constexpr std::size_t kImageSize = 65536;
constexpr std::size_t kChoiceLinesShown = 8;
// The byte that opens a message operand. The disassembler holds the same three values, so both
// must change together.
constexpr std::uint8_t kModeText = 1, kModeOffset = 2, kModeRepeat = 3;

// Words the operand parsers read as syntax. A label called neg, for example, would turn into the
// negate code inside postfix(...) instead of its value.
constexpr std::array<std::string_view, 8> kReserved = {"work", "flag", "abs",  "postfix",
                                                       "neg",  "drop", "mode", "repeat"};

class Assembler {
 public:
  explicit Assembler(std::string_view file) : file_(file) {}

  // Takes an optional label, then an optional statement. Bytes emitted before a syntax error stay
  // in the output, so later labels may shift, but the recorded error already makes ok() false.
  void Line(std::string_view text, int line) {
    out_.line = line;
    try {
      TokenCursor in(Tokenize(text));
      // Needs the ':' as second token, so a plain name is left unread for Statement.
      if (in.Peek().kind == TokenKind::Name && in.IsPunct(":", 1)) {
        // The label's value is the number of bytes so far, which is the offset of whatever is
        // emitted next.
        Define(in.Next().text, static_cast<std::int64_t>(out_.bytes.size()));
        in.Next();
      }
      if (!in.AtEnd()) Statement(in);
    } catch (const SyntaxError& e) {
      Report(line, e.what());
    }
  }

  // Resolves each fixup against the limits of the operand that asked for it. A label at 300 is
  // written as 2C 01 in a word, but is reported in a .byte, whose limit is 255. The result is
  // moved out, so this ends the object's use.
  Assembly Finish() {
    for (const Fixup& f : out_.fixups) {
      const auto it = symbols_.find(f.symbol);
      if (it == symbols_.end()) {
        Report(f.line, "unknown name '" + f.symbol + "'");
      } else if (it->second < f.min || it->second > f.max) {
        Report(f.line, "'" + f.symbol + "' = " + std::to_string(it->second) + " is out of range " +
                           std::to_string(f.min) + " to " + std::to_string(f.max));
      } else {
        Patch(out_.bytes, f.offset, f.size, it->second);
      }
    }
    // Exactly 65536 bytes still pass. The error is placed on the last line assembled.
    if (out_.bytes.size() > kImageSize) {
      Report(out_.line, "the scenario is " + std::to_string(out_.bytes.size()) +
                            " bytes long; a scenario holds at most 65536");
    }
    // Fixup errors are appended after the errors found while reading, so sorting puts them back in
    // source order. The stable sort keeps the order within one line.
    std::stable_sort(diagnostics_.begin(), diagnostics_.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    return {std::move(out_.bytes), std::move(diagnostics_)};
  }

 private:
  void Report(int line, std::string message, bool warning = false) {
    diagnostics_.push_back({file_, line, warning, std::move(message)});
  }

  // A second definition is an error and leaves the first value in place.
  void Define(const std::string& name, std::int64_t value) {
    if (name[0] == '.') throw SyntaxError("a name cannot start with '.': '" + name + "'");
    if (std::find(kReserved.begin(), kReserved.end(), name) != kReserved.end()) {
      throw SyntaxError("'" + name + "' is a reserved word");
    }
    if (!symbols_.emplace(name, value).second)
      throw SyntaxError("'" + name + "' is already defined");
  }

  void Statement(TokenCursor& in) {
    const Token& head = in.Next();
    if (head.kind != TokenKind::Name) {
      throw SyntaxError("expected an instruction but found " + (head.kind == TokenKind::String
                                                                    ? std::string("a text")
                                                                    : "'" + head.text + "'"));
    }
    const std::string word = head.text;
    if (word == ".equ") {
      const Token& name = in.Next();
      if (name.kind != TokenKind::Name) throw SyntaxError(".equ needs a name");
      in.Accept(",");
      const Value v = ParseValue(in, "a number");
      // Only a literal is accepted, so a symbol has its value as soon as it is defined and Finish
      // needs no chain of lookups.
      if (!v.symbol.empty()) throw SyntaxError(".equ takes a number");
      // Spans signed and unsigned words. A name defined as -1 becomes FF FF in a .word, but a
      // target or variable operand reports it, since those start at 0.
      if (v.number < -32768 || v.number > 65535) throw SyntaxError(".equ value out of range");
      Define(name.text, v.number);
    } else if (word == ".byte" || word == ".word") {
      do {
        if (word == ".byte") {
          out_.Byte(ParseValue(in, "a byte"), "byte");
        } else {
          out_.Word(ParseValue(in, "a word"), "word");
        }
      } while (in.Accept(","));
    } else if (word == "text" || word == ".text") {
      Text(in);
    } else if (word == ".op") {
      const Value v = ParseValue(in, "an opcode");
      // The number indexes the opcode table below, so it must be known and in range here; a symbol
      // has no value yet.
      if (!v.symbol.empty() || v.number < 0 || v.number > 255)
        throw SyntaxError(".op takes 0 to 255");
      const auto& info = Opcodes()[v.number];
      if (!info.name.empty()) {
        throw SyntaxError("opcode " + std::to_string(v.number) + " is '" + std::string(info.name) +
                          "': write it by name");
      }
      out_.Byte(static_cast<std::uint8_t>(v.number));
    } else if (const int op = FindOpcode(word); op >= 0) {
      Instruction(op, in);
    } else {
      throw SyntaxError("unknown instruction '" + word + "'");
    }
    // Whatever the statement left unread is an error, such as an operand too many.
    if (!in.AtEnd()) throw SyntaxError("unexpected " + in.Describe());
  }

  // Emits the opcode byte, then the operands in the order of the opcode table, with a comma
  // required between them.
  void Instruction(int op, TokenCursor& in) {
    const OpcodeInfo& info = Opcodes()[op];
    out_.Byte(static_cast<std::uint8_t>(op));
    for (int k = 0; k < info.operand_count; ++k) {
      if (k > 0 && !in.Accept(",")) {
        throw SyntaxError("'" + std::string(info.name) + "' takes " +
                          std::to_string(info.operand_count) +
                          " operands; expected ',' but found " + in.Describe());
      }
      // Checked before the operand is parsed so that the message can give the operand's number.
      if (in.AtEnd() || in.IsPunct(",")) {
        throw SyntaxError("'" + std::string(info.name) + "' is missing operand " +
                          std::to_string(k + 1));
      }
      Operand(info.operands[k], in);
    }
  }

  void Operand(tamrik::Operand form, TokenCursor& in) {
    using O = tamrik::Operand;
    switch (form) {
      case O::Byte:
        // Narrower than the .byte directive, which also takes -128 to -1.
        out_.Put(ParseValue(in, "a byte"), 1, 0, 255, "byte");
        break;
      case O::Word:
        out_.Word(ParseValue(in, "a number"), "number");
        break;
      case O::Var:
        out_.Index(ParseValue(in, "a variable number"), "variable");
        break;
      case O::Flag:
        out_.Index(ParseValue(in, "a flag number"), "flag");
        break;
      case O::Target:
        out_.Index(ParseValue(in, "a label"), "target");
        break;
      case O::Expr:
        CompileExpression(in, out_);
        break;
      case O::Text:
        Text(in);
        break;
      case O::Message:
        Message(in);
        break;
      case O::ChoiceLines:
        ChoiceLines(in);
        break;
    }
  }

  // One or more adjacent quoted texts, stored as one text operand.
  ByteString Quoted(TokenCursor& in) {
    if (in.Peek().kind != TokenKind::String)
      throw SyntaxError("expected a text but found " + in.Describe());
    ByteString bytes;
    while (in.Peek().kind == TokenKind::String) {
      const ByteString part = EncodeText(in.Next().text);
      bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
  }

  void Text(TokenCursor& in) {
    out_.Raw(Quoted(in));
    out_.Byte(0);
  }

  // Writes the mode byte and then what that mode needs: a terminated text for 1, a two-byte offset
  // for 2, nothing for the others. With L at 300, @L gives 02 2C 01.
  void Message(TokenCursor& in) {
    if (in.Peek().kind == TokenKind::String) {
      out_.Byte(kModeText);
      Text(in);
    } else if (in.Accept("@")) {
      out_.Byte(kModeOffset);
      out_.Index(ParseValue(in, "a label"), "text offset");
    } else if (in.IsName("repeat")) {
      in.Next();
      out_.Byte(kModeRepeat);
    } else if (in.IsName("mode")) {
      in.Next();
      const Value v = ParseValue(in, "a mode");
      // Modes 1 and 2 must be followed by more data, which this form does not write. Mode 3 passes
      // and gives the same byte as repeat.
      if (v.symbol.empty() && (v.number == kModeText || v.number == kModeOffset)) {
        throw SyntaxError("modes 1 and 2 are written as \"text\" and @label");
      }
      out_.Put(v, 1, 0, 255, "mode");
    } else {
      throw SyntaxError("expected \"text\", @label, repeat or mode N but found " + in.Describe());
    }
  }

  // Each line ends with a 0 and one more 0 closes the list, so two lines end in 00 00.
  void ChoiceLines(TokenCursor& in) {
    std::size_t lines = 0;
    do {
      const ByteString line = Quoted(in);
      // A later empty line would be a lone 0 just where the end of the list is looked for, cutting
      // the list short. The first line is read without that test.
      if (line.empty() && lines > 0) throw SyntaxError("only the first choice line may be empty");
      out_.Raw(line);
      out_.Byte(0);
      ++lines;
    } while (in.Accept(","));
    out_.Byte(0);
    // Only a warning: the extra lines are still emitted and ok() stays true.
    if (lines > kChoiceLinesShown) {
      Report(out_.line, "a choice shows at most " + std::to_string(kChoiceLinesShown) + " lines",
             true);
    }
  }

  std::string file_;
  Emitter out_;
  std::map<std::string, std::int64_t> symbols_;
  std::vector<Diagnostic> diagnostics_;
};

}  // namespace

std::string Diagnostic::ToString() const {
  return file + ":" + std::to_string(line) + ": " + (warning ? "warning: " : "error: ") + message;
}

bool Assembly::ok() const {
  return std::none_of(diagnostics.begin(), diagnostics.end(),
                      [](const Diagnostic& d) { return !d.warning; });
}

Assembly Assemble(std::string_view source, std::string_view file_name) {
  Assembler a(file_name);
  int line = 0;
  std::size_t start = source.starts_with("\xEF\xBB\xBF") ? 3 : 0;  // a byte order mark
  // Without a final newline, end becomes the source size and start moves one past it, which stops
  // the loop. A final newline adds no extra empty line.
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    a.Line(source.substr(start, end - start), ++line);
    start = end + 1;
  }
  return a.Finish();
}

}  // namespace tamrik::scenario
