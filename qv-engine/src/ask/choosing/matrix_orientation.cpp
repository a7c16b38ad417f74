/*
 * Compares what the question calls its rows and columns with what the capability's matrix input
 * calls them, and doubts the reading when they are swapped. Both sides are reduced to normalised
 * words: a set for each side from the input's meaning, and a list of (is rows, word) pairs from
 * the question. Families of synonyms link the two vocabularies. Statements made before a completed
 * transposition are passed over if later ones exist.
 */
#include "qv-engine/src/ask/choosing/matrix_orientation.hpp"

#include <algorithm>

namespace qv {

namespace {

// Words people use for the two sides of an accuracy table.
const WordSet& same_side(std::string_view w) {
    // Each family holds words that stand for the same side, so "truth" in a question can match
    // "reference" in a meaning. A word of neither family gets the empty set and can match only by
    // its own spelling.
    static const WordSet kReference = {"reference", "truth", "ground", "actual", "observed", "validation", "true"};
    static const WordSet kMap = {"map", "classified", "predicted", "classification", "mapped", "prediction"};
    static const WordSet kNone;
    if (kReference.count(std::string(w))) return kReference;
    if (kMap.count(std::string(w))) return kMap;
    return kNone;
}

bool names_rows(std::string_view w) { return w == "rows" || w == "row"; }
bool names_columns(std::string_view w) { return w == "columns" || w == "column" || w == "cols" || w == "col"; }

// The content words after "rows =" (or "columns =") in a meaning, up to the comma.
WordSet side_words(const std::vector<Token>& tokens, bool rows) {
    WordSet out;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const std::string& w = tokens[i].lower;
        if (!(rows ? names_rows(w) : names_columns(w))) continue;
        if (tokens[i + 1].text != "=" && tokens[i + 1].text != ":" && tokens[i + 1].lower != "are") continue;
        for (std::size_t k = i + 2; k < tokens.size() && tokens[k].text != "," && tokens[k].text != ";"; ++k) {
            if (tokens[k].kind != TokenKind::Word) continue;
            const std::string n = normalize_word(tokens[k].lower);
            // "class" is dropped because it can describe both sides and would tell nothing apart:
            // "rows = map class, columns = reference class" leaves "map" for the rows and
            // "reference" for the columns.
            if (!is_stop_word(n) && n != "class") out.insert(n);
        }
    }
    return out;
}

// The first word after "rows =", "rows are", "rows:" in the question, from
// the token `from` on.
std::vector<std::pair<bool, std::string>> stated_sides(const std::vector<Token>& tokens, std::size_t from) {
    // Only the first content word of each statement is kept, paired with true for rows and false
    // for columns: "rows are the predicted class" gives (true, "predicted").
    std::vector<std::pair<bool, std::string>> out;
    for (std::size_t i = from; i + 2 < tokens.size(); ++i) {
        const std::string& w = tokens[i].lower;
        const bool rows = names_rows(w);
        if (!rows && !names_columns(w)) continue;
        std::size_t k = i + 1;
        if (tokens[k].text != "=" && tokens[k].text != ":" && tokens[k].lower != "are" && tokens[k].lower != "is") continue;
        ++k;
        while (k < tokens.size() && tokens[k].kind == TokenKind::Word && is_stop_word(tokens[k].lower)) ++k;
        if (k < tokens.size() && tokens[k].kind == TokenKind::Word) out.emplace_back(rows, normalize_word(tokens[k].lower));
    }
    return out;
}

// True if the side holds the word itself or any word of its family.
bool on_side(const WordSet& side, const std::string& w) {
    if (side.count(w)) return true;
    const WordSet& kin = same_side(w);
    return std::any_of(kin.begin(), kin.end(), [&](const std::string& k) { return side.count(k) != 0; });
}

}  // namespace

void check_matrix_orientation(ValueReaderState& s, const ReaderContext& c) {
    const bool matrix = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(),
                                    [](const ProcedureInput& in) { return in.type == "matrix"; });
    if (!matrix) return;
    // "sklearn gives rows = true class, but I transposed it so rows are the
    // predicted class": what is said before the matrix was transposed is of
    // another matrix than the one pasted
    // ("I transposed it"; not "if transposed", "not transposed")
    std::size_t from = 0;
    for (std::size_t i = 0; i < c.tokens.size(); ++i) {
        if (c.tokens[i].kind != TokenKind::Word || !c.tokens[i].lower.starts_with("transpos")) continue;
        // Only the exact form "transposed" counts as done, and a negation or condition in the two
        // tokens before it cancels that.
        bool done = c.tokens[i].lower == "transposed";
        for (std::size_t k = i >= 2 ? i - 2 : 0; k < i; ++k) {
            if (one_of(c.tokens[k].lower, {"not", "if", "when", "once", "never", "un", "t", "n't", "without"})) done = false;
        }
        // The last mention decides: a later "transpose" or "not transposed" sets the start back to
        // 0, so the whole question counts again.
        from = done ? i + 1 : 0;
    }
    std::vector<std::pair<bool, std::string>> stated = stated_sides(c.tokens, from);
    // When nothing is stated after the transposition, what was said before it is used rather than
    // dropping the check.
    if (stated.empty()) stated = stated_sides(c.tokens, 0);
    if (stated.empty()) return;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type != "matrix") continue;
        const std::vector<Token> meaning = tokenize_text(in.meaning);
        const WordSet rows = side_words(meaning, true);
        const WordSet columns = side_words(meaning, false);
        // Both sides must be described, since a swap shows only when a word can be tested against
        // each of them.
        if (rows.empty() || columns.empty()) continue;
        for (const auto& [is_rows, w] : stated) {
            const WordSet& own = is_rows ? rows : columns;
            const WordSet& other = is_rows ? columns : rows;
            // A word that fits both sides or neither proves nothing. With rows {"map"} and columns
            // {"reference"}, a stated (true, "truth") fits the columns through its family and not
            // the rows, so the doubt is raised.
            if (on_side(other, w) && !on_side(own, w)) {
                s.candidate.doubt.push_back("the question's " + std::string(is_rows ? "rows" : "columns") + " are the '" +
                                            w + "' ones, which " + in.symbol + " takes as its " +
                                            (is_rows ? "columns" : "rows"));
                // The first contradiction is enough; one doubt is added at most.
                return;
            }
        }
    }
}

}  // namespace qv
