#include "qv-engine/src/ask/choosing/result_units.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/notation/angle_units.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

void check_plain_result_units(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    for (const ProcedureOutput& out : c.procedure.outputs) {
        // a result given as codes ("D8 code of each cell"), whatever the
        // numbers of other plain results are in ("longitude (decimal degrees)")
        if (out.kind != "number") continue;
        const std::vector<std::string> meaning = content_words(out.meaning);
        if (std::find(meaning.begin(), meaning.end(), "code") == meaning.end()) continue;
        const std::string symbol = normalize_word(uni_lower(out.symbol));
        for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
            if (tokens[i].kind != TokenKind::Word || s.pasted[i] || tokens[i + 1].lower != "in") continue;
            if (normalize_word(tokens[i].lower) != symbol) continue;
            const std::optional<UnitReading> unit = read_unit_tokens(tokens, i + 1);
            // angles by their names, which the unit table writes as symbols
            const bool angle = tokens[i + 2].kind == TokenKind::Word &&
                               angle_unit_word(tokens[i + 2].lower).has_value();
            if (!angle && (!unit || unit->parsed.dim.dimensionless())) continue;
            s.candidate.doubt.push_back("the question asks for " + tokens[i].text + " in " +
                                        (angle ? tokens[i + 2].text : unit->unit_text) +
                                        ", and this capability gives it as a plain number");
            return;
        }
    }
}

}  // namespace qv
