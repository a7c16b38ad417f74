#include "qv-engine/src/ask/choosing/sizes_of_things.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

// Verbs that say how far their subject extends ("covers 90 m", "spans 2
// km"). "measures" is not one: "the path measures 4.3 cm" on a map is the
// distance measured.
bool is_extent_verb(std::string_view w) {
    return one_of(w, {"covers", "cover", "covered", "covering", "spans", "span", "spanned", "spanning", "extends",
                      "extend", "extending", "stretches", "stretching"});
}

// "the window covers (about) 90 m", "the DEM tile is 10 km wide": the noun
// whose extent the length at k gives, by a verb of extent, or by "is" with
// a word of breadth after the length ("long" says a length along the
// ground, which a distance input takes: "a river that is 12 km long").
struct Measured {
    std::size_t noun = 0;
    bool by_verb = false;  // a verb of extent, not "is ... across"
};

std::optional<Measured> subject_measured(const std::vector<Token>& t, std::size_t k, std::size_t after) {
    std::size_t j = k;
    while (j > 0 && one_of(t[j - 1].lower, {"about", "around", "roughly", "approximately", "some", "nearly", "over",
                                            "across", "almost", "exactly", "just"})) {
        --j;
    }
    if (j < 2) return std::nullopt;
    const std::string& verb = t[j - 1].lower;
    const bool extent_after = after < t.size() && one_of(t[after].lower, {"across", "wide", "broad"});
    const bool extent = is_extent_verb(verb);
    if (!extent && !(extent_after && one_of(verb, {"is", "are", "was", "were"}))) return std::nullopt;
    const Token& noun = t[j - 2];
    if (noun.kind != TokenKind::Word || is_stop_word(noun.lower) || noun.text.size() < 2) return std::nullopt;
    return Measured{j - 2, extent};
}

}  // namespace

void check_sizes_of_things(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (t[k].kind != TokenKind::Number || s.used[k].use != TokenUse::Input) continue;
        const std::optional<UnitReading> unit = read_unit_tokens(t, k);
        if (!unit || is_dimensionless(unit->parsed.dim)) continue;
        const std::optional<Measured> measured = subject_measured(t, k, k + 1 + unit->token_count);
        if (!measured) continue;
        const std::string noun = normalize_word(t[measured->noun].lower);
        // "each square is 25 m across" may name a cell by another word: "is
        // ... across" tells of another thing only where it is the thing of
        // another input ("the window is 90 m across" beside the window's values)
        const bool of_other_input = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(),
                                                [&](const ProcedureInput& in) {
                                                    return !kind_dimension(c.pack, in.kind) && input_words(in).count(noun);
                                                });
        if (!measured->by_verb && !of_other_input) continue;
        for (const NamedInput& named : s.candidate.inputs) {
            const ProcedureInput* in = input_with_symbol(c.procedure, named.name);
            const std::optional<double> placed = placed_number(named.value);
            if (!in || !placed || std::fabs(*placed) != std::fabs(t[k].value)) continue;
            const Dimension* d = kind_dimension(c.pack, in->kind);
            if (!d || !dimension_eq(*d, unit->parsed.dim)) continue;
            // "the cells cover 30 m": the input's own noun
            if (input_words(*in).count(noun)) continue;
            s.candidate.doubt.push_back(t[k].text + " " + unit->unit_text + " is the size of the " + t[measured->noun].text +
                                        ", and " + in->symbol + " is the " + in->meaning +
                                        ": the question gives nothing that ties one to the other");
            return;
        }
    }
}

}  // namespace qv
