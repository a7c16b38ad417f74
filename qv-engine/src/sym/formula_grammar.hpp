// The grammar of typed formulas: a tokenizer and a recursive-descent parser
// over the expression syntax of the scripting dialect. The tree keeps only
// arithmetic (numbers, names, + - * / **, signs and calls of a name); every
// other construct the grammar accepts becomes an Opaque node that keeps only
// its weight, so the size limit still counts it. Failures carry no message.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class TokenKind : std::uint8_t { Number, Name, String, Operator, End };

struct FormulaToken {
    TokenKind kind = TokenKind::End;
    std::string text;  // Number, Name and Operator tokens
};

enum class FormulaKind : std::uint8_t { Int, Float, Constant, Name, ArithOp, SignOp, Call, Opaque };

struct FormulaNode {
    FormulaKind kind = FormulaKind::Opaque;
    mpz_class int_value;       // Int
    double float_value = 0.0;  // Float
    std::string text;          // Name, Call (the called name)
    char op = 0;               // ArithOp '+', '-', '*', '/', '^'; SignOp '+', '-'
    // ArithOp: left, right; SignOp: operand; Call: the positional arguments.
    std::vector<std::unique_ptr<FormulaNode>> kids;
    std::uint64_t keyword_weight = 0;  // Call
    std::uint64_t weight = 0;          // Opaque
};
using FormulaTree = std::unique_ptr<FormulaNode>;

// The token list ending in End, or nothing when the text is refused.
std::optional<std::vector<FormulaToken>> tokenize_formula(std::string_view text);

struct TokenCursor {
    const std::vector<FormulaToken>& tokens;
    std::size_t index = 0;
};
// One expression element, or nothing (no parse).
FormulaTree parse_expression(TokenCursor& cursor);
std::uint64_t node_weight(const FormulaNode& node);
FormulaTree read_number_literal(std::string_view text);
FormulaTree opaque_node(std::uint64_t weight);

}  // namespace qv
