#include "qv-engine/src/ask/choosing/named_axes.hpp"

#include <string>
#include <vector>

#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

// The words of a direction along which a result is given: stop words among
// them ("up", "down") are read here, where they stand as axes.
bool is_axis_word(std::string_view w) {
    return one_of(w, {"north", "south", "east", "west", "up", "down", "northward", "southward", "eastward",
                      "westward", "upward", "downward"});
}

}  // namespace

void check_named_axes(ValueReaderState& s, const ReaderContext& c) {
    WordSet given;
    for (const ProcedureOutput& out : c.procedure.outputs) {
        for (const std::string& w : content_words(out.meaning)) given.insert(w);
        for (const Token& t : tokenize_text(out.meaning)) {
            if (t.kind == TokenKind::Word && is_axis_word(t.lower)) given.insert(t.lower);
        }
    }
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t i = 0; i < tokens.size();) {
        // a run of axis words apart by commas and "and", no number among them
        std::vector<std::size_t> axes;
        std::size_t k = i;
        while (k < tokens.size() && tokens[k].kind == TokenKind::Word && is_axis_word(tokens[k].lower) &&
               !s.pasted[k]) {
            axes.push_back(k);
            std::size_t next = k + 1;
            if (next < tokens.size() && tokens[next].text == ",") ++next;
            if (next < tokens.size() && tokens[next].lower == "and") ++next;
            if (next == k + 1) break;
            k = next;
        }
        if (axes.size() < 2) {
            i = (axes.empty() ? i : axes.back()) + 1;
            continue;
        }
        // the list names a frame when a noun follows it ("north, east and
        // down offsets"); "how far east, north and down is it" asks amounts,
        // and a value after it ("down -50 m") makes it a list of inputs
        const std::size_t after = axes.back() + 1;
        const bool frame = after < tokens.size() && tokens[after].kind == TokenKind::Word &&
                           !is_stop_word(tokens[after].lower) && !s.pasted[after];
        bool gives_some = false;
        std::string missing;
        for (std::size_t a : axes) {
            if (given.count(tokens[a].lower)) {
                gives_some = true;
            } else if (missing.empty()) {
                missing = tokens[a].text;
            }
        }
        if (frame && gives_some && !missing.empty()) {
            s.candidate.doubt.push_back("the question names the axis '" + missing +
                                        "', along which this capability gives no result");
            return;
        }
        i = axes.back() + 1;
    }
}

}  // namespace qv
