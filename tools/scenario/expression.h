// Expressions of the assembly language and their postfix byte code.
//
// Infix, with C precedence (loosest first): |  ^  &  == !=  < > <= >=  << >>  + -  * / %
// and the unary - ~ abs(x); operands are literals 0-65535 (or .equ names), work[i] and
// flag[f]. ">>" shifts zeros in. The raw form postfix(...) lists the codes in order:
// literals, work[i], flag[f], the operator symbols, neg, abs, drop, and #N for code N.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/scenario/emitter.h"
#include "tools/scenario/lexer.h"

namespace tamrik::scenario {

// Compiles the expression at the cursor (infix or postfix(...)), end code included. Stops
// before a ',' or the end of the line outside parentheses.
void CompileExpression(TokenCursor& in, Emitter& out);

// The codes of one expression as the engine reads them, end code excluded. Length of the
// whole expression (end code included) starting at bytes[at]; 0 when the bytes end first.
std::size_t ExpressionLength(const std::uint8_t* bytes, std::size_t size, std::size_t at);

// Source text for the codes of an expression (end code excluded): infix when the codes
// form one well-formed value that compiles back to exactly them, else postfix(...).
std::string RenderExpression(const std::vector<std::uint8_t>& codes);

}  // namespace tamrik::scenario
