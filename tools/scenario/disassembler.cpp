/*
 * Turns scenario bytes into source in three steps that must run in order. FindCode decodes
 * instructions from offset 0 and notes the offsets they refer to. Layout then cuts the file into
 * adjoining code, text and data items and names the labels, and Render prints them. Items neither
 * overlap nor leave gaps, which the return to the same bytes depends on.
 */
#include "tools/scenario/disassembler.h"

#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "engine/script/opcodes.h"
#include "tools/scenario/expression.h"
#include "tools/scenario/text_codec.h"

namespace tamrik::scenario {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kBytesPerDataLine = 16;
// Must match the mode values in the assembler.
constexpr std::uint8_t kModeText = 1, kModeOffset = 2, kModeRepeat = 3;
const char* const kIndent = "        ";

// The form decides which of the other fields are filled. Texts and expressions are held without
// their end byte.
struct DecodedOperand {
  Operand form = Operand::Byte;
  std::uint32_t number = 0;  // a byte or word operand; the mode of a message
  std::uint16_t offset = 0;  // a message's text offset (mode 2)
  Bytes bytes;               // an expression's codes, a text
  std::vector<Bytes> lines;  // choice lines
};

struct Instruction {
  std::uint8_t op = 0;
  std::size_t length = 0;
  std::vector<DecodedOperand> operands;
};

// Reads operands the way the engine does, refusing to run past the end of the file.
class Reader {
 public:
  // Keeps a reference to the bytes, which must outlive the reader. A read that fails leaves the
  // position unchanged.
  Reader(const Bytes& b, std::size_t at) : b_(b), p_(at) {}
  bool Byte(std::uint32_t& v) {
    if (p_ + 1 > b_.size()) return false;
    v = b_[p_++];
    return true;
  }
  bool Word(std::uint32_t& v) {
    if (p_ + 2 > b_.size()) return false;
    // Little-endian: 2C 01 reads as 300.
    v = b_[p_] | (b_[p_ + 1] << 8);
    p_ += 2;
    return true;
  }
  bool Text(Bytes& out) {
    const std::size_t n = TextOperandLength(b_.data(), b_.size(), p_);
    if (n == 0) return false;
    // The length counts the closing byte, so a length of 3 keeps 2 bytes while the position moves
    // by 3.
    out.assign(b_.begin() + p_, b_.begin() + p_ + n - 1);
    p_ += n;
    return true;
  }
  bool Expression(Bytes& out) {
    const std::size_t n = ExpressionLength(b_.data(), b_.size(), p_);
    if (n == 0) return false;
    out.assign(b_.begin() + p_, b_.begin() + p_ + n - 1);
    p_ += n;
    return true;
  }
  bool AtZero() const { return p_ < b_.size() && b_[p_] == 0; }
  void Skip() { ++p_; }
  std::size_t pos() const { return p_; }

 private:
  const Bytes& b_;
  std::size_t p_;
};

// Gives nullopt as soon as an operand cannot be read in full, and the caller then leaves those
// bytes to be shown as text or data.
std::optional<Instruction> Decode(const Bytes& bytes, std::size_t at) {
  Reader r(bytes, at);
  Instruction ins;
  std::uint32_t op = 0;
  if (!r.Byte(op)) return std::nullopt;
  ins.op = static_cast<std::uint8_t>(op);
  const OpcodeInfo& info = Opcodes()[op];
  for (int k = 0; k < info.operand_count; ++k) {
    DecodedOperand d;
    d.form = info.operands[k];
    bool ok = true;
    switch (d.form) {
      case Operand::Byte:
        ok = r.Byte(d.number);
        break;
      case Operand::Word:
      case Operand::Var:
      case Operand::Flag:
      case Operand::Target:
        ok = r.Word(d.number);
        break;
      case Operand::Expr:
        ok = r.Expression(d.bytes);
        break;
      case Operand::Text:
        ok = r.Text(d.bytes);
        break;
      case Operand::Message:
        // Modes other than 1 and 2 consist of the mode byte alone.
        ok = r.Byte(d.number);
        if (ok && d.number == kModeText) ok = r.Text(d.bytes);
        if (ok && d.number == kModeOffset) {
          std::uint32_t offset = 0;
          ok = r.Word(offset);
          d.offset = static_cast<std::uint16_t>(offset);
        }
        break;
      case Operand::ChoiceLines:
        // The first line is always read; more follow while the next byte is not 0.
        do {
          d.lines.emplace_back();
          ok = r.Text(d.lines.back());
        } while (ok && !r.AtZero());
        // The loop ends with ok set only when the next byte is the closing 0, so Skip passes over
        // exactly that byte.
        if (ok) r.Skip();
        break;
    }
    if (!ok) return std::nullopt;
    ins.operands.push_back(std::move(d));
  }
  ins.length = r.pos() - at;
  return ins;
}

class Disassembler {
 public:
  explicit Disassembler(const Bytes& bytes) : bytes_(bytes) {}

  std::string Run(const DisassemblyOptions& options) {
    FindCode();
    Layout();
    return Render(options);
  }

 private:
  enum class Kind { Code, Text, Data };
  struct Item {
    Kind kind;
    std::size_t at, length;
    Instruction ins;
  };

  // Follows the control flow with a list of pending offsets. A jump into the middle of a known
  // instruction is decoded too, so entries in code_ may overlap; Layout settles which are shown.
  void FindCode() {
    static const int kJump = FindOpcode("jump"), kScene = FindOpcode("scene"),
                     kReturn = FindOpcode("return"), kEnd = FindOpcode("end");
    std::vector<std::size_t> work = {0};
    while (!work.empty()) {
      const std::size_t at = work.back();
      work.pop_back();
      // Skipping offsets already decoded is what ends the walk when the code loops back.
      if (at >= bytes_.size() || code_.count(at)) continue;
      const auto ins = Decode(bytes_, at);
      if (!ins) continue;
      code_[at] = *ins;
      for (const DecodedOperand& d : ins->operands) {
        // The target is noted even if nothing can be decoded there, so data can carry a label too.
        if (d.form == Operand::Target) {
          referenced_.insert(d.number);
          work.push_back(d.number);
        }
        if (d.form == Operand::Message && d.number == kModeOffset) {
          referenced_.insert(d.offset);
          texts_.insert(d.offset);
        }
      }
      const int op = ins->op;
      // After these four the next byte need not be code, so only their targets are followed. All
      // other instructions also continue at the one behind them.
      if (op != kJump && op != kScene && op != kReturn && op != kEnd) {
        work.push_back(at + ins->length);
      }
    }
  }

  // Tells whether an instruction starts inside the range but not at its first byte. For offset 10
  // and length 5, code at 12 counts and code at 15 does not.
  bool SwallowsCode(std::size_t at, std::size_t length) const {
    const auto next = code_.upper_bound(at);
    return next != code_.end() && next->first < at + length;
  }

  // Code takes precedence over text, and text over data. An instruction that starts inside an
  // earlier code item gets no item of its own.
  void Layout() {
    std::size_t pos = 0;
    while (pos < bytes_.size()) {
      if (const auto it = code_.find(pos); it != code_.end()) {
        items_.push_back({Kind::Code, pos, it->second.length, it->second});
      } else if (const std::size_t n = TextOperandLength(bytes_.data(), bytes_.size(), pos);
                 texts_.count(pos) && n > 0 && !SwallowsCode(pos, n)) {
        items_.push_back({Kind::Text, pos, n, {}});
      } else {
        // Takes at least one byte, so the layout moves on. The run stops before anything that may
        // need a label: data from 100 with a reference to 105 gives five bytes, then a new item.
        std::size_t end = pos + 1;
        while (end < bytes_.size() && end - pos < kBytesPerDataLine && !code_.count(end) &&
               !texts_.count(end) && !referenced_.count(end)) {
          ++end;
        }
        items_.push_back({Kind::Data, pos, end - pos, {}});
      }
      pos += items_.back().length;
    }
    // A label can only stand before an item, so a reference into the middle of one gets none.
    for (const Item& item : items_) {
      if (referenced_.count(item.at))
        labels_[item.at] = Label(item.kind == Kind::Text ? 'T' : 'L', item.at);
    }
    // A jump may name the offset just past the last byte, where no item starts; Render prints this
    // label after the last item.
    if (referenced_.count(bytes_.size())) labels_[bytes_.size()] = Label('L', bytes_.size());
  }

  // Pads to four hex digits, so offset 300 gives L012C.
  static std::string Label(char prefix, std::size_t at) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%04zX", prefix, at);
    return buf;
  }

  static std::string Hex(std::size_t at) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04zX", at);
    return buf;
  }

  // An offset without a label, inside an item or beyond the file, is written as a plain number,
  // which keeps the operand's value.
  std::string Reference(std::size_t at) const {
    const auto it = labels_.find(at);
    return it != labels_.end() ? it->second : Hex(at);
  }

  static std::string Quote(const Bytes& text) { return "\"" + RenderText(text) + "\""; }

  std::string Operand(const DecodedOperand& d) const {
    switch (d.form) {
      case Operand::Byte:
      case Operand::Word:
      case Operand::Var:
      case Operand::Flag:
        return std::to_string(d.number);
      case Operand::Target:
        return Reference(d.number);
      case Operand::Expr:
        return RenderExpression(d.bytes);
      case Operand::Text:
        return Quote(d.bytes);
      case Operand::Message:
        if (d.number == kModeText) return Quote(d.bytes);
        if (d.number == kModeOffset) return "@" + Reference(d.offset);
        if (d.number == kModeRepeat) return "repeat";
        return "mode " + std::to_string(d.number);
      case Operand::ChoiceLines: {
        std::string out;
        // Even an empty first line adds two quote marks, so out is empty only before the first
        // line and the commas fall right.
        for (const Bytes& line : d.lines) out += (out.empty() ? "" : ", ") + Quote(line);
        return out;
      }
    }
    return {};
  }

  std::string Statement(const Item& item) const {
    if (item.kind == Kind::Text) {
      // The closing byte is left out because the text statement adds it again.
      return "text " +
             Quote(Bytes(bytes_.begin() + item.at, bytes_.begin() + item.at + item.length - 1));
    }
    if (item.kind == Kind::Data) {
      std::string out = ".byte ";
      for (std::size_t i = 0; i < item.length; ++i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%s0x%02X", i ? ", " : "", bytes_[item.at + i]);
        out += buf;
      }
      return out;
    }
    const OpcodeInfo& info = Opcodes()[item.ins.op];
    // An opcode without a name has no mnemonic to print, and the assembler takes .op only for such
    // codes.
    if (info.name.empty()) return ".op " + std::to_string(item.ins.op);
    std::string out(info.name);
    for (std::size_t k = 0; k < item.ins.operands.size(); ++k) {
      out += (k ? ", " : " ") + Operand(item.ins.operands[k]);
    }
    return out;
  }

  std::string Render(const DisassemblyOptions& options) const {
    std::string out = "; " + (options.title.empty() ? std::string("scenario") : options.title) +
                      ": " + std::to_string(bytes_.size()) + " bytes\n";
    for (const Item& item : items_) {
      if (const auto it = labels_.find(item.at); it != labels_.end()) {
        out += "\n" + it->second + ":\n";  // a blank line before each label
      }
      out += kIndent + Statement(item);
      if (options.offsets) out += "  ; " + Hex(item.at);
      out += '\n';
    }
    if (const auto it = labels_.find(bytes_.size()); it != labels_.end()) {
      out += "\n" + it->second + ":\n";
    }
    return out;
  }

  const Bytes& bytes_;
  // SwallowsCode relies on the map being ordered by offset.
  std::map<std::size_t, Instruction> code_;
  std::set<std::size_t> referenced_;
  // Offsets that messages point to. They are only candidates: Layout shows one as data if no
  // complete text starts there or if it would cover code.
  std::set<std::size_t> texts_;
  std::vector<Item> items_;
  std::map<std::size_t, std::string> labels_;
};

}  // namespace

std::string Disassemble(const std::vector<std::uint8_t>& bytes, const DisassemblyOptions& options) {
  return Disassembler(bytes).Run(options);
}

}  // namespace tamrik::scenario
