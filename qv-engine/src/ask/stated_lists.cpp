// Lists a question states, in brackets or as runs of numbers, and their
// placement on the vector, matrix and edges inputs.
#include <algorithm>
#include <optional>
#include <utility>

#include "qv-engine/src/ask/value_context.hpp"
#include "qv-engine/src/ask/value_reader_state.hpp"

namespace qv {

namespace {

// Shorter runs stay with the number reader. The exception is in collect_stated_lists, which takes
// a run of two directly after "nodes".
constexpr std::size_t kMinRun = 3;
// Bounds the positions of a number_run, the edges of an edge_run and the numbers in one row of
// semicolon_rows. It does not bound the number of rows.
constexpr std::size_t kMaxRun = 2000;
constexpr float kListMargin = 1.25f;

bool is_list_type(std::string_view type) { return type == "edges" || type == "vector" || type == "matrix"; }

// An edges input takes depth 2 here, for edges given as a nested array of numbers. Edges written
// as "0-1 2; 1-2 3" are stored as text during collection and never reach this test.
bool accepts_depth(const ProcedureInput& in, std::size_t depth) {
    if (in.type == "vector") return depth == 1;
    if (in.type == "matrix" || in.type == "edges") return depth == 2;
    return false;
}

// The procedure's one edges input while it is unfilled; null otherwise.
const ProcedureInput* sole_unfilled_edges_input(const Procedure& procedure, const FilledInputs& filled) {
    const ProcedureInput* found = nullptr;
    for (const ProcedureInput& in : procedure.inputs) {
        if (in.type != "edges") continue;
        // A second edges input makes the choice ambiguous, so the answer is null even when one of
        // the two is already filled.
        if (found) return nullptr;
        found = &in;
    }
    return found && !filled.count(found->symbol) ? found : nullptr;
}

bool starts_with_paren(const Token& t) { return t.kind == TokenKind::List && !t.text.empty() && t.text[0] == '('; }

// The positions of a run of numbers from t: "3, 4, 5", "3, 4 and 5", "3, 4, and 5".
std::vector<std::size_t> number_run(const std::vector<Token>& tokens, const std::vector<bool>& used, std::size_t t) {
    // The token at t goes in untested, so the caller must already know that it is an unused
    // number. The result therefore has at least one position. It holds the numbers alone, not the
    // commas or "and" between them.
    std::vector<std::size_t> run{t};
    std::size_t p = t;
    for (;;) {
        std::size_t q = p + 1;
        bool comma = false, and_seen = false;
        if (q < tokens.size() && tokens[q].text == ",") {
            comma = true;
            ++q;
        }
        if (q < tokens.size() && tokens[q].lower == "and") {
            and_seen = true;
            ++q;
            // "3 and 4, ..." pairs two values; "0, 3 and 4, ..." ends a list of three.
            if (q + 1 < tokens.size() && tokens[q + 1].text == "," && run.size() < 2) break;
        }
        // A separator is required, so "3 4" ends after the 3. A number already claimed by another
        // reading also ends the run.
        if ((!comma && !and_seen) || q >= tokens.size() || tokens[q].kind != TokenKind::Number || used[q]) break;
        if (run.size() >= kMaxRun) break;
        run.push_back(q);
        p = q;
        // An "and" closes the list: "3, 4 and 5, 6" yields 3, 4, 5 and leaves the 6 for the
        // caller's next step.
        if (and_seen) break;
    }
    return run;
}

// Tests the token's text, not its value, so "-1", "2.0" and "1e3" are refused as node numbers.
bool is_whole_number(const Token& t) {
    return t.kind == TokenKind::Number && t.text.find_first_not_of("0123456789") == std::string::npos;
}

// Here marks is a set of alternatives, not a sequence: ",;" accepts either a comma or a semicolon.
bool is_mark(const Token& t, std::string_view marks) {
    return t.kind == TokenKind::Symbol && t.text.size() == 1 && marks.find(t.text[0]) != std::string_view::npos;
}

// A network written without brackets: "0-1 2, 1-2 3 and 2-3 1.5" or "0-1; 1-2"
// (two edges at least), as the text "0-1 2; 1-2 3; 2-3 1.5" and the
// positions it covers.
std::optional<std::pair<std::string, std::vector<std::size_t>>> edge_run(const std::vector<Token>& tokens,
                                                                           const std::vector<bool>& used,
                                                                           std::size_t t) {
    // Relies on the tokenizer splitting "0-1" into 0, "-" and 1, because a sign directly after a
    // digit is not read as part of the number. "0 -1" becomes two numbers and is no edge.
    auto edge_at = [&](std::size_t k) {
        return k + 2 < tokens.size() && !used[k] && is_whole_number(tokens[k]) && is_mark(tokens[k + 1], "-") &&
               is_whole_number(tokens[k + 2]);
    };
    std::string text;
    std::vector<std::size_t> covered;
    std::size_t edges = 0;
    for (std::size_t k = t; edge_at(k) && edges < kMaxRun;) {
        std::string edge = tokens[k].text + "-" + tokens[k + 2].text;
        covered.insert(covered.end(), {k, k + 1, k + 2});
        k += 3;
        // A number after the edge is its weight unless it opens the next edge. In "0-1 2-3" the 2
        // fails this test, so both edges stay without a weight.
        if (k < tokens.size() && tokens[k].kind == TokenKind::Number && !used[k] && !edge_at(k)) {
            edge += " " + tokens[k].text;
            covered.push_back(k);
            ++k;
        }
        text += (text.empty() ? "" : "; ") + edge;
        ++edges;
        // The separator is optional and may be a mark, "and", or both, as in "0-1, and 1-2". It is
        // covered only once another edge is known to follow, so a trailing comma stays outside the
        // run and the last covered position belongs to an edge.
        std::size_t next = k;
        if (next < tokens.size() && is_mark(tokens[next], ",;")) ++next;
        if (next < tokens.size() && tokens[next].lower == "and") ++next;
        if (!edge_at(next)) break;
        for (std::size_t m = k; m < next; ++m) covered.push_back(m);
        k = next;
    }
    // A single "3-5" may be a range or a difference, so it is not taken as a network.
    if (edges < 2) return std::nullopt;
    return std::make_pair(std::move(text), std::move(covered));
}

// A matrix written as rows of numbers between semicolons, "100 98 97; 99 95 93"
// (two rows of two numbers at least, all rows as long), and the positions it covers.
std::optional<std::pair<JsonValue, std::vector<std::size_t>>> semicolon_rows(const std::vector<Token>& tokens,
                                                                             const std::vector<bool>& used,
                                                                             std::size_t t) {
    JsonValue rows = json_array();
    std::vector<std::size_t> covered;
    // While covered grows as tokens are read, committed remembers its size after the last accepted
    // row. That allows a failed row to be undone at the end.
    std::size_t width = 0, committed = 0;
    std::size_t k = t;
    for (;;) {
        JsonValue row = json_array();
        std::size_t count = 0;
        while (k < tokens.size() && tokens[k].kind == TokenKind::Number && !used[k] && count < kMaxRun) {
            json_push(row, json_from_f64(tokens[k].value));
            covered.push_back(k);
            ++count;
            ++k;
            // Commas inside a row are optional, so "1, 2; 3, 4" and "1 2; 3 4" give the same rows.
            if (k < tokens.size() && is_mark(tokens[k], ",") && k + 1 < tokens.size() &&
                tokens[k + 1].kind == TokenKind::Number) {
                covered.push_back(k);
                ++k;
            }
        }
        // A row that is too short or of another width ends the matrix but does not void the rows
        // before it.
        if (count < 2 || (width != 0 && count != width)) break;
        width = count;
        json_push(rows, std::move(row));
        committed = covered.size();
        if (!(k + 1 < tokens.size() && is_mark(tokens[k], ";") && tokens[k + 1].kind == TokenKind::Number)) break;
        covered.push_back(k);
        ++k;
    }
    if (rows.items.size() < 2) return std::nullopt;
    // Drops what was read after the last good row. For "1 2; 3 4; 5" seven tokens were covered and
    // five committed, so the second semicolon and the 5 remain free.
    covered.resize(committed);
    return std::make_pair(std::move(rows), std::move(covered));
}

}  // namespace

// Walks the tokens once, from left to right, and claims what it reads in s.used. Arrays go to
// s.found_lists in question order, for place_stated_lists to assign; edges written as text go
// straight to s.filled. At a number the readings are tried from the most specific to the least:
// edges, matrix rows, then a plain run.
void collect_stated_lists(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    // Without a list input, "3, 4, 5" must stay unclaimed so that the numbers can still be placed
    // one by one. Bracketed lists are collected either way.
    bool list_capable = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(),
                                    [](const ProcedureInput& in) { return is_list_type(in.type); });
    bool has_matrix_input = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(),
                                        [](const ProcedureInput& in) { return in.type == "matrix"; });
    std::size_t paren_lists = std::count_if(tokens.begin(), tokens.end(), starts_with_paren);
    bool pairs_doubt = false;
    for (std::size_t t = 0; t < tokens.size();) {
        const Token& tok = tokens[t];
        if (tok.kind == TokenKind::List && !s.used[t]) {
            // Two or more parenthesised lists, as in "(1, 2) and (3, 4)", look like points. The
            // flag keeps this doubt to one entry per question, and the lists are still collected.
            if (starts_with_paren(tok) && paren_lists >= 2 && !pairs_doubt) {
                s.candidate.doubt.push_back("points written as pairs are read only by a documented form");
                pairs_doubt = true;
            }
            // Looked up again for each list because s.filled changes during the walk: once one
            // edges text is stored, a second unreadable list raises a doubt instead of replacing
            // it.
            const ProcedureInput* edges = sole_unfilled_edges_input(c.procedure, s.filled);
            if (std::optional<JsonValue> list = parse_list_value(tok.text)) {
                s.found_lists.push_back(FoundList{t, std::move(*list)});
            } else if (edges) {
                // "[0-1 2; 1-2 3]": read by the edges input's own reader.
                s.filled.insert_or_assign(edges->symbol, InputValue::text(edges_list_text(tok.text)));
            } else {
                s.candidate.doubt.push_back("a list that is not a list of numbers");
            }
            s.used[t] = true;
            ++t;
            continue;
        }
        if (tok.kind == TokenKind::Number && !s.used[t] && list_capable) {
            if (const ProcedureInput* edges = sole_unfilled_edges_input(c.procedure, s.filled)) {
                if (auto run = edge_run(tokens, s.used, t)) {
                    s.filled.insert_or_assign(edges->symbol, InputValue::text(run->first));
                    for (std::size_t p : run->second) s.used[p] = true;
                    t = run->second.back() + 1;
                    continue;
                }
            }
            // Must come before the plain run, which would take "100, 98, 97" out of "100, 98, 97;
            // 99, 95, 93" as a vector and break the matrix.
            if (has_matrix_input) {
                if (auto rows = semicolon_rows(tokens, s.used, t)) {
                    for (std::size_t p : rows->second) s.used[p] = true;
                    t = rows->second.back() + 1;
                    s.found_lists.push_back(FoundList{rows->second.front(), std::move(rows->first)});
                    continue;
                }
            }
            std::vector<std::size_t> run = number_run(tokens, s.used, t);
            // "at nodes 1 and 4": the plural names a list, even of two.
            const bool after_nodes = t > 0 && tokens[t - 1].lower == "nodes";
            if (run.size() >= kMinRun || (run.size() == 2 && after_nodes)) {
                JsonValue array = json_array();
                for (std::size_t p : run) {
                    json_push(array, json_from_f64(tokens[p].value));
                    s.used[p] = true;
                }
                // The start position is kept because place_stated_lists looks up the context words
                // from there.
                s.found_lists.push_back(FoundList{t, std::move(array)});
                t = run.back() + 1;
                continue;
            }
        }
        ++t;
    }
}

// Tries first to match lists to inputs by the words around them, then falls back to matching by
// order. In both cases s.found_lists ends up empty, and a list that found no input is counted in
// unread.
void place_stated_lists(ValueReaderState& s, const ReaderContext& c) {
    std::vector<const ProcedureInput*> inputs = unfilled_list_inputs(c.procedure, s.filled);
    if (s.found_lists.size() >= 2 && inputs.size() >= 2) {
        ScoreMatrix m;
        bool any_positive = false;
        for (const FoundList& list : s.found_lists) {
            std::vector<ContextWord> context = value_context_words(c.tokens, list.start, 0);
            std::size_t depth = list_depth(list.array);
            std::vector<float> row;
            for (const ProcedureInput* in : inputs) {
                // A list of the wrong depth scores zero whatever its words say, so a vector gains
                // no support for a matrix input.
                float score = accepts_depth(*in, depth) ? context_score(context, input_words(*in), &c.index) : 0.0f;
                any_positive = any_positive || score > 0.0f;
                row.push_back(score);
            }
            m.push_back(std::move(row));
        }
        ScoreAssignment a = assign_by_scores(m, kListMargin);
        // With even one list unassigned, none of the word matches is used and all lists go to the
        // order pass. The doubt is added only if some words did match; with no clue at all, order
        // decides silently.
        if (!a.rows_left.empty()) {
            if (any_positive) s.candidate.doubt.push_back("which list is which is not clear from the words before them");
        } else {
            for (auto [r, col] : a.pairs) {
                s.filled.insert_or_assign(inputs[col]->symbol, InputValue::json(std::move(s.found_lists[r].array)));
            }
            // Emptied here so that the order pass below has nothing left to place.
            s.found_lists.clear();
        }
    }
    // Shared by all the lists, so an input that has been passed is not offered again. With an
    // optional matrix before a required vector, a first list "3, 4, 5" skips the matrix and fills
    // the vector; a matrix stated after it then counts as unread.
    std::size_t cursor = 0;
    for (FoundList& list : s.found_lists) {
        std::size_t depth = list_depth(list.array);
        bool placed = false;
        while (cursor < inputs.size()) {
            const ProcedureInput& in = *inputs[cursor];
            if (accepts_depth(in, depth)) {
                s.filled.insert_or_assign(in.symbol, InputValue::json(std::move(list.array)));
                ++cursor;
                placed = true;
                break;
            }
            // A required input is not skipped. The list is left unread and the cursor stays, so a
            // later list of the right depth can still fill it.
            if (in.required) break;
            ++cursor;
        }
        if (!placed) s.candidate.unread += 1;
    }
    s.found_lists.clear();
}

}  // namespace qv
