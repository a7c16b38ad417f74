/*
 * Decides whether a one-letter word of the question belongs to a written address instead of asking
 * for something. The exported function first ties the letter to an input that has been read, then
 * searches the tokens for a slash-joined run holding it beside a result's letter. Both steps rest
 * on the same file-local test of what counts as a result's letter.
 */
#include "qv-engine/src/ask/choosing/address_symbols.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// A result's symbol, or the last piece of one ("x" of "tile_x").
bool is_result_letter(const Procedure& p, const std::string& w) {
    return std::any_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& out) {
        const std::string symbol = uni_lower(out.symbol);
        const std::vector<std::string> pieces = split_text(symbol, '_');
        return symbol == w || (pieces.size() > 1 && pieces.back() == w);
    });
}

}  // namespace

bool letter_of_stated_input_in_address(const Procedure& p, const std::vector<NamedInput>& read,
                                       const std::vector<Token>& tokens, std::string_view word) {
    if (word.size() != 1) return false;
    const bool initial_of_read = std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) {
        const std::string symbol = uni_lower(in.symbol);
        return symbol.size() > 1 && symbol[0] == word[0] &&
               std::any_of(read.begin(), read.end(), [&](const NamedInput& r) { return r.name == in.symbol; });
    });
    // A letter that is itself a result's stops here, so "x" of tile_x stays a thing asked even
    // when an input already read begins with x.
    if (!initial_of_read || is_result_letter(p, std::string(word))) return false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || tokens[i].lower != word) continue;
        // the run of letters joined by slashes around it
        std::size_t a = i, b = i;
        while (a >= 2 && tokens[a - 1].text == "/" && tokens[a - 2].kind == TokenKind::Word) a -= 2;
        while (b + 2 < tokens.size() && tokens[b + 1].text == "/" && tokens[b + 2].kind == TokenKind::Word) b += 2;
        // With "z/x/y" and i = 0, a stays 0 and b reaches 4; k visits 0, 2 and 4, the letters
        // without their slashes, and x at 2 matches tile_x.
        for (std::size_t k = a; k <= b; k += 2) {
            if (k != i && is_result_letter(p, tokens[k].lower)) return true;
        }
    }
    return false;
}

}  // namespace qv
