/*
 * Pins down the scenario assembler and disassembler by the bytes and messages they produce. Some
 * tests feed source to Assemble and compare the image with expected bytes, or the first diagnostic
 * with an expected line and message. The round-trip tests join the two: an image goes through
 * Disassemble, its listing through Assemble, and the result must equal the image. The last test
 * runs the built programs through the shell and checks their exit codes and files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "engine/script/opcodes.h"
#include "support/fixtures.h"
#include "tools/scenario/assembler.h"
#include "tools/scenario/disassembler.h"
#include "tools/scenario/lexer.h"

namespace tamrik {
namespace {

namespace fs = std::filesystem;
using scenario::Assemble;
using scenario::Disassemble;
using test::Bytes;
using test::Cat;
using test::W;

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The check is an EXPECT, so a failure is recorded with its diagnostics and the bytes are returned
// anyway, which lets a loop go on to its next case.
Bytes AssembleOk(const std::string& source) {
  const auto result = Assemble(source, "t.tas");
  std::string messages;
  for (const auto& d : result.diagnostics) messages += d.ToString() + "\n";
  EXPECT_TRUE(result.ok()) << messages << "in:\n" << source;
  return result.bytes;
}

// An operand is a code and a little-endian word (21 number, 22 work, 23 flag), and each operator
// follows its operands, so order alone carries the grouping. In 1 - 2 - 3 the first 9 comes before
// the number 3, giving (1 - 2) - 3; with 2 - 3 in brackets both 9s come last.
TEST(Assembler, ExpressionsCompileToPostfixWithCPrecedence) {
  const struct {
    const char* source;
    Bytes code;  // end code included
  } cases[] = {
      {"work[3] + 5 < 10", {22, 3, 0, 21, 5, 0, 8, 21, 10, 0, 3, 0}},
      {"-1", {21, 1, 0, 19, 0}},
      {"65535", {21, 255, 255, 0}},
      {"1 - 2 - 3", Cat({{21}, W(1), {21}, W(2), {9, 21}, W(3), {9, 0}})},
      {"1 - (2 - 3)", Cat({{21}, W(1), {21}, W(2), {21}, W(3), {9, 9, 0}})},
      {"1 + 2 * 3", Cat({{21}, W(1), {21}, W(2), {21}, W(3), {12, 8, 0}})},
      {"1 | 2 ^ 3 & 4 == 5",
       Cat({{21}, W(1), {21}, W(2), {21}, W(3), {21}, W(4), {21}, W(5), {2, 15, 11, 10, 0}})},
      {"1 << 2 < 3 >> 4", Cat({{21}, W(1), {21}, W(2), {16, 21}, W(3), {21}, W(4), {17, 3, 0}})},
      {"abs(-work[1]) % flag[4095]", Cat({{22}, W(1), {19, 18, 23}, W(4095), {14, 0}})},
      {"~N", Cat({{21}, W(7), {20, 0}})},
      {"postfix(1 2 drop #30 neg ~ abs >=)",
       Cat({{21}, W(1), {21}, W(2), {1, 30, 19, 20, 18, 6, 0}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(AssembleOk(".equ N 7\ncalc 0, " + std::string(c.source)), Cat({{3}, W(0), c.code}));
  }
}

// {name:n} becomes the single code 16 + n, while {c:n} and {s:n} become a code and an argument
// byte. A 0 ends the text only when it stands alone: the one in {c:0}, or one after a lead byte
// such as 0x83, belongs to the unit before it.
TEST(Assembler, TextsAreShiftJisWithEscapes) {
  const struct {
    const char* source;
    Bytes text;  // terminating 0 included
  } cases[] = {
      {R"("A{name:0}B")", {'A', 16, 'B', 0}},       {R"("{name:15}")", {31, 0}},
      {R"("{c:0}x{s:24}")", {3, 0, 'x', 4, 24, 0}}, {R"("{n}{p}{w}")", {1, 2, 5, 0}},
      {R"("\"\\\{}")", {'"', '\\', '{', '}', 0}},   {R"("あｱ")", {0x82, 0xA0, 0xB1, 0}},
      {R"("ソ表")", {0x83, 0x5C, 0x95, 0x5C, 0}},  // second bytes 0x5C
      {R"("{x:83}{x:00}")", {0x83, 0x00, 0}},      // a lead byte takes a 0
      {R"("ab" "cd")", {'a', 'b', 'c', 'd', 0}},    {R"("")", {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(AssembleOk("scene " + std::string(c.source)), Cat({{24}, c.text}));
  }
}

// A message operand starts with a mode byte: 1 is followed by the text itself, 2 by the address of
// a text, 0 and 3 by nothing. A choice list ends with an extra 0 after its last line.
TEST(Assembler, OperandFormsComeFromTheOpcodeTable) {
  const struct {
    const char* source;
    Bytes bytes;
  } cases[] = {
      {"set 5, -1", Cat({{0}, W(5), W(65535)})},
      {"msg1 \"a\"", {29, 1, 'a', 0}},
      {"here: msg21 @here", Cat({{71, 2}, W(0)})},
      {"msg repeat", {21, 3}},
      {"msg2 mode 0", {30, 0}},
      {"choice 9, \"\", \"b\"", Cat({{23}, W(9), {0, 'b', 0, 0}})},
      {"pick 4, \"M\", 2, 3", Cat({{48}, W(4), {'M', 0, 2, 3}})},
      {"jumpifnot 1, end\nend: end", Cat({{17, 21}, W(1), {0}, W(7), {255}})},
      {".op 35\n.byte 1, -1\n.word 0x1234, L\nL: text \"z\"",
       Cat({{35, 1, 255}, W(0x1234), W(7), {'z', 0}})},
      {"skipword 0xBEEF ; a comment", Cat({{254}, W(0xBEEF)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    // Labels stand for offsets from the start of the image. In the jumpifnot case the opcode is at
    // 0, the expression at 1 to 4 and the target word at 5 and 6, so the label is 7.
    EXPECT_EQ(AssembleOk(c.source), c.bytes);
  }
}

TEST(Assembler, ReportsMistakesWithTheirLinesAndProducesNothing) {
  const struct {
    const char* source;
    int line;
    const char* message;
  } cases[] = {
      {"end\nfoo 1", 2, "unknown instruction 'foo'"},
      {"set 1", 1, "expected ','"},
      {"set 1,", 1, "missing operand 2"},
      {"set 1, 70000", 1, "out of range"},
      {"pause 256", 1, "out of range"},
      {"\n\njump nowhere", 3, "unknown name 'nowhere'"},
      {".equ BIG 300\nanime BIG", 2, "out of range"},
      {"x: end\nx: end", 2, "already defined"},
      {"work: end", 1, "reserved"},
      {"msg1 \"{q}\"", 1, "unknown escape"},
      {"msg1 \"a", 1, "closing"},
      {"msg1 \"😀\"", 1, "no Shift-JIS form"},
      {"msg1 \"{x:81}\"", 1, "two-byte code"},
      {"msg1 \"{c:3\"", 1, "without its '}'"},
      {"msg1 \"{name:16}\"", 1, "out of range"},
      {"msg1 \"a{x:00}b\"", 1, "0 byte"},
      {"msg1 mode 2", 1, "@label"},
      {"msg1 5", 1, "expected \"text\""},
      {"choice 1, \"a\", \"\"", 1, "only the first"},
      {"calc 1, work[1] = 2", 1, "'=='"},
      {"calc 1, (1 + 2", 1, "expected ')'"},
      {"calc 1, postfix(1 #21)", 1, "#N takes"},
      {"calc 1, 1 2", 1, "after the expression"},
      {".op 0", 1, "write it by name"},
      {"end extra", 1, "unexpected 'extra'"},
      {"set 1, 12abc", 1, "malformed number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const auto result = Assemble(c.source, "bad.tas");
    ASSERT_FALSE(result.ok());
    ASSERT_FALSE(result.diagnostics.empty());
    // Just the first diagnostic is compared, so a new case must have its intended mistake reported
    // ahead of any other.
    const auto& d = result.diagnostics[0];
    EXPECT_EQ(d.line, c.line);
    EXPECT_NE(d.ToString().find("bad.tas:" + std::to_string(c.line) + ": error: "),
              std::string::npos);
    EXPECT_NE(d.message.find(c.message), std::string::npos) << d.message;
  }
  // Every faulty line is reported, not just the first.
  EXPECT_EQ(Assemble("foo\nset 1\nend\nbar", "x.tas").diagnostics.size(), 3u);
  // More than eight choice lines is only a warning.
  const auto nine =
      Assemble("choice 1, \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\", \"9\"", "c.tas");
  EXPECT_TRUE(nine.ok());
  ASSERT_EQ(nine.diagnostics.size(), 1u);
  EXPECT_TRUE(nine.diagnostics[0].warning);
}

TEST(Assembler, ScenariosLargerThanTheImageAreRefused) {
  std::string source;
  // 6554 lines of 10 bytes make 65540 bytes, 4 more than the 65536 an image holds; 6553 lines
  // would give 65530 and fit.
  for (int i = 0; i < 6554; ++i) source += ".byte 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\n";
  EXPECT_FALSE(Assemble(source, "big.tas").ok());
}

// Every named instruction of the table appears in the source; it assembles, disassembles
// with all of its code found, and assembles back to the same bytes.
TEST(ScenarioRoundTrip, EveryOpcodeAssemblesBackToTheSameBytes) {
  const fs::path source = fs::path(TAMRIK_SCENARIO_SOURCES) / "every_opcode.tas";
  const std::string text = Slurp(source);
  std::set<std::string> used;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const auto tokens = scenario::Tokenize(line);
    std::size_t i = tokens.size() > 1 && tokens[1].text == ":" ? 2 : 0;
    if (tokens[i].kind == scenario::TokenKind::Name) used.insert(tokens[i].text);
  }
  // A named opcode added to the table fails here until every_opcode.tas uses it. Entries without a
  // name are skipped, as there is no word to look for.
  for (const auto& info : Opcodes()) {
    if (!info.name.empty()) {
      EXPECT_TRUE(used.count(std::string(info.name))) << info.name;
    }
  }

  const Bytes bytes = AssembleOk(text);
  EXPECT_EQ(bytes, test::ReadFile(fs::path(TAMRIK_SCENARIO_BUILD) / "every_opcode.SNX"));
  const std::string listing = Disassemble(bytes);
  // find returns npos, the largest size_t, when there is no .byte, so a listing without data
  // passes; one with data passes only if its first .byte comes after the first text.
  EXPECT_GT(listing.find(".byte"), listing.find("text \"")) << "all code is found";
  EXPECT_EQ(AssembleOk(listing), bytes) << listing;
  EXPECT_NE(listing.find(
                "calc 3, (work[12] + 5) * 2 % 7 < 10 | flag[300] ^ ~work[1] & -abs(work[2] - 3)"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("msg2 @T"), std::string::npos);
  EXPECT_NE(listing.find("jump L0000"), std::string::npos);
  EXPECT_NE(listing.find("choice 10, \"はい\", \"いいえ\", \"{name:0}に聞く\""), std::string::npos);
}

TEST(Disassembler, LabelsTargetsAndTextsAndKeepsUnreachedBytesAsData) {
  // 0: jumpifset 0 into the middle of the message at 9; 5: jump 9; 8: unreached; 9: msg1
  // mode 2 with its text at 14; 13: end; 14: the text.
  const Bytes image =
      Cat({{28}, W(0), W(11), {16}, W(9), {0xEE}, {29, 2}, W(14), {255}, {'h', 'i', 0}});
  const std::string listing = Disassemble(image);
  // Target 0x000B is 11, the first byte of msg1's text address, where no label can stand, so the
  // number is kept. The newlines around L0009: and T000E: demand a line of their own for these
  // labels.
  for (const char* line : {"jumpifset 0, 0x000B\n", "jump L0009\n", ".byte 0xEE\n", "\nL0009:\n",
                           "msg1 @T000E\n", "end\n", "\nT000E:\n", "text \"hi\"\n"}) {
    EXPECT_NE(listing.find(line), std::string::npos) << line << " in\n" << listing;
  }
  EXPECT_EQ(AssembleOk(listing), image);
}

// Random well-formed instructions with random operands: texts with any pairs, codes and
// macros, expressions with faulty codes, messages of every mode, targets anywhere.
Bytes RandomProgram(std::mt19937& rng, std::size_t count) {
  const auto& table = Opcodes();
  std::vector<int> ops;
  for (int op = 0; op < 256; ++op) {
    // These four do not pass control on to the instruction behind them, so including them could
    // leave much of the program unreached and listed as data.
    if (!table[op].name.empty() && table[op].name != "end" && table[op].name != "jump" &&
        table[op].name != "scene" && table[op].name != "return") {
      ops.push_back(op);
    }
  }
  const auto any = [&rng](int n) { return static_cast<std::uint8_t>(rng() % n); };
  const auto text = [&](Bytes& out, bool non_empty) {
    const std::size_t n = rng() % 8 + (non_empty ? 1 : 0);
    for (std::size_t i = 0; i < n; ++i) {
      std::uint8_t b = any(256);
      if (b == 0) b = 'a';
      out.push_back(b);
      // 3 and 4 take an argument and a lead byte takes a second byte. That byte may be 0 without
      // ending the text, whereas a 0 in first place would end it and is replaced above.
      if (b == 3 || b == 4 || (b >= 0x81 && b <= 0x9F) || b >= 0xE0) out.push_back(any(256));
    }
    out.push_back(0);
  };
  Bytes out;
  for (std::size_t k = 0; k < count; ++k) {
    const int op = ops[rng() % ops.size()];
    out.push_back(static_cast<std::uint8_t>(op));
    const OpcodeInfo& info = table[op];
    for (int i = 0; i < info.operand_count; ++i) {
      switch (info.operands[i]) {
        case Operand::Byte:
          out.push_back(any(256));
          break;
        case Operand::Target:
          // Targets run from 0 to count * 8 - 1, so they may hit the middle of an instruction or
          // lie past the end of the image.
          out = Cat({out, W(static_cast<std::uint16_t>(rng() % (count * 8)))});
          break;
        case Operand::Word:
        case Operand::Var:
        case Operand::Flag:
          out = Cat({out, W(static_cast<std::uint16_t>(rng()))});
          break;
        case Operand::Expr:
          for (std::size_t n = rng() % 6; n > 0; --n) {
            // About one draw in three gives a code from 1 to 255, the others 1 to 23. The + 1
            // keeps out 0, which would end the expression.
            const std::uint8_t c = any(3) == 0 ? any(255) + 1 : any(23) + 1;
            out.push_back(c);
            if (c >= 21 && c <= 23) out = Cat({out, W(static_cast<std::uint16_t>(rng()))});
          }
          out.push_back(0);
          break;
        case Operand::Text:
          text(out, false);
          break;
        case Operand::Message: {
          const std::uint8_t mode = any(4) == 0 ? any(256) : any(3);
          out.push_back(mode);
          if (mode == 1) text(out, false);
          if (mode == 2) out = Cat({out, W(static_cast<std::uint16_t>(rng() % (count * 8)))});
          break;
        }
        case Operand::ChoiceLines:
          // The first line may be empty, but later ones get at least one unit, because an empty
          // later line would read as the 0 that ends the list.
          for (std::size_t n = rng() % 3 + 1, i = 0; i < n; ++i) text(out, i > 0);
          out.push_back(0);
          break;
      }
    }
  }
  return out;
}

// Any bytes at all disassemble into source that assembles back to them.
TEST(ScenarioRoundTrip, ArbitraryImagesRoundTripByteForByte) {
  // The fixed seed gives the same images on every run, so a failing round can be repeated.
  std::mt19937 rng(20240229);
  for (int round = 0; round < 600; ++round) {
    Bytes image;
    if (round == 0) {
      // Exactly the largest size an image can have, which must still assemble.
      image.resize(65536);
      for (auto& b : image) b = static_cast<std::uint8_t>(rng());
    } else if (round % 2) {
      // Odd rounds use raw bytes, possibly none. Half of the draws stay below 32, which makes low
      // opcodes and text codes more frequent.
      image.resize(rng() % (round < 200 ? 64 : 700));
      for (auto& b : image) b = rng() % 2 ? rng() % 32 : rng() % 256;
    } else {
      image = RandomProgram(rng, rng() % 40 + 1);
      // Up to 7 stray bytes follow. The program has no end instruction, so control can run into
      // them and the image may stop in the middle of an instruction.
      for (std::size_t n = rng() % 8; n > 0; --n) image.push_back(static_cast<std::uint8_t>(rng()));
    }
    const std::string listing = Disassemble(image);
    const auto back = Assemble(listing, "round.tas");
    ASSERT_TRUE(back.ok()) << (back.diagnostics.empty() ? "" : back.diagnostics[0].ToString())
                           << "\n"
                           << listing;
    ASSERT_EQ(back.bytes, image) << listing;
  }
}

TEST(ScenarioTools, ProgramsReportErrorsAndWriteNothingOnFailure) {
  test::TempDir dir;
  test::WriteText(dir.path() / "bad.tas", "set 1, 2\nbogus\n");
  test::WriteText(dir.path() / "good.tas", "set 1, 2\nend\n");
  const std::string asm_tool = TAMRIK_ASM, dis_tool = TAMRIK_DIS, d = dir.str();
  const auto run = [](const std::string& cmd) {
    const int status = std::system(cmd.c_str());
    // On POSIX, system returns a wait status, not the exit code. A program killed by a signal
    // gives -1, which matches none of the expected codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("'" + asm_tool + "' '" + d + "bad.tas' 2>'" + d + "err.txt'"), 1);
  EXPECT_NE(Slurp(dir.path() / "err.txt").find("bad.tas:2: error: unknown instruction 'bogus'"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path() / "bad.SNX"));

  EXPECT_EQ(run("'" + asm_tool + "' '" + d + "good.tas'"), 0);
  EXPECT_EQ(test::ReadFile(dir.path() / "good.SNX"), Cat({{0}, W(1), W(2), {255}}));
  EXPECT_EQ(run("'" + dis_tool + "' -o '" + d + "good.txt' '" + d + "good.SNX'"), 0);
  EXPECT_EQ(run("'" + asm_tool + "' -o '" + d + "again.snx' '" + d + "good.txt'"), 0);
  EXPECT_EQ(test::ReadFile(dir.path() / "again.snx"), test::ReadFile(dir.path() / "good.SNX"));

  EXPECT_EQ(run("'" + asm_tool + "' --version >'" + d + "v.txt'"), 0);
  EXPECT_EQ(Slurp(dir.path() / "v.txt").rfind("tamrik-asm ", 0), 0u);
  EXPECT_EQ(run("'" + dis_tool + "' '" + d + "missing.SNX' 2>/dev/null"), 1);
  // Running without a file is wrong usage and exits with 2, distinct from the 1 for a file that is
  // missing or does not assemble.
  EXPECT_EQ(run("'" + asm_tool + "' 2>/dev/null"), 2);
}

}  // namespace
}  // namespace tamrik
