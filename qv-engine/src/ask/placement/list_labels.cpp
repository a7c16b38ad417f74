#include "qv-engine/src/ask/placement/list_labels.hpp"

#include <optional>
#include <string_view>

#include "qv-engine/src/ask/placement/value_context.hpp"

namespace qv {

namespace {

// The word written right before the list as its label, at the start of a
// clause: "zorb: 31, 32" after a colon, a full stop or the previous row's
// last number.
std::optional<std::size_t> own_label(const std::vector<Token>& tokens, std::size_t start) {
    if (start < 2 || (tokens[start - 1].text != ":" && tokens[start - 1].text != "=")) return std::nullopt;
    const std::size_t label = start - 2;
    if (tokens[label].kind != TokenKind::Word || is_stop_word(tokens[label].lower)) return std::nullopt;
    if (label > 0) {
        const Token& before = tokens[label - 1];
        if (before.kind != TokenKind::Number && !one_of(before.text, {":", ".", ";", ")", "]"})) return std::nullopt;
    }
    return label;
}

// A surveyor's label names the plane's axis: "easting" or "E" the x,
// "northing" or "N" the y.
std::string_view plane_axis(std::string_view w) {
    if (one_of(w, {"easting", "eastings", "east", "e"})) return "x";
    if (one_of(w, {"northing", "northings", "north", "n"})) return "y";
    return {};
}

bool names_input(const Token& t, const ProcedureInput& in, const ReaderContext& c) {
    if (t.text == in.symbol || t.lower == in.symbol || plane_axis(t.lower) == in.symbol) return true;
    const std::vector<ContextWord> word{ContextWord{normalize_word(t.lower), 1.0f}};
    return context_score(word, input_words(in), &c.index) > 0.0f;
}

}  // namespace

std::vector<LabelledList> labelled_lists(const ValueReaderState& s, const ReaderContext& c) {
    std::vector<LabelledList> out;
    for (const FoundList& list : s.found_lists) {
        if (const std::optional<std::size_t> label = own_label(c.tokens, list.start)) {
            out.push_back(LabelledList{*label, json_write(list.array)});
        }
    }
    return out;
}

void check_axis_labels(ValueReaderState& s, const ReaderContext& c, const std::vector<LabelledList>& lists) {
    // only a capability whose points are lists of x and y reads them as a plane's axes
    bool x = false, y = false;
    for (const ProcedureInput& in : c.procedure.inputs) {
        x = x || (in.type == "vector" && in.symbol == "x");
        y = y || (in.type == "vector" && in.symbol == "y");
    }
    if (!x || !y) return;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type != "vector" || (in.symbol != "x" && in.symbol != "y")) continue;
        const auto filled = s.filled.find(in.symbol);
        if (filled == s.filled.end() || filled->second.kind() != InputValue::Kind::Json) continue;
        const std::string written = json_write(filled->second.as_json());
        for (const LabelledList& list : lists) {
            if (list.written != written || names_input(c.tokens[list.label], in, c)) continue;
            s.candidate.doubt.push_back("the list labelled '" + c.tokens[list.label].text + "' is read as " + in.symbol +
                                        ", which its label does not name");
            break;
        }
    }
}

}  // namespace qv
