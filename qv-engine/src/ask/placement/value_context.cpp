#include "qv-engine/src/ask/placement/value_context.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

namespace qv {

namespace {

bool ends_context_scan(const Token& t) {
    if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return true;
    if (t.kind == TokenKind::Symbol && !t.text.empty() &&
        std::string_view(".?!;,").find(t.text) != std::string_view::npos) {
        return true;
    }
    // a dash set apart between clauses: "63 mm on it -- real length?"
    if (t.kind == TokenKind::Symbol && (t.text == "--" || t.text == "\u2014" || (t.text == "-" && t.space_before))) return true;
    return t.lower == "and";
}

// "120 m AGL" is a height above the ground. (A height above sea level is
// no such height, so "AMSL" stays a word of its own.)
const std::vector<std::string_view>* height_abbreviation(std::string_view w) {
    static const std::vector<std::string_view> kGround = {"height", "above", "ground", "level"};
    return w == "agl" ? &kGround : nullptr;
}

void take_word(std::vector<ContextWord>& out, const Token& t, float weight) {
    if (const std::vector<std::string_view>* words = quantity_abbreviation(t.lower)) {
        for (std::string_view w : *words) out.push_back(ContextWord{std::string(w), weight});
        return;
    }
    for (const std::string& piece : split_text(t.lower, '-')) {
        std::string n = normalize_word(without_apostrophes(piece));
        if (is_stop_word(n)) continue;
        // "lon_0" is written for the symbol lon0
        if (n.find('_') != std::string::npos && !n.empty() && std::isdigit(static_cast<unsigned char>(n.back()))) {
            std::string joined = n;
            std::erase(joined, '_');
            out.push_back(ContextWord{std::move(joined), weight});
        }
        out.push_back(ContextWord{std::move(n), weight});
    }
}

}  // namespace

namespace {

bool is_content_word(const Token& t) {
    return t.kind == TokenKind::Word && !is_stop_word(normalize_word(without_apostrophes(t.lower)));
}

// A word that labels an input: an input symbol of the pack ("lat", "h0"), or
// a word that begins with a three-letter one ("latitude", "longitude").
bool is_input_label(const Token& t, const TextSet& symbols) {
    if (t.kind != TokenKind::Word) return false;
    return symbols.count(t.lower) || (t.lower.size() > 3 && symbols.count(t.lower.substr(0, 3)));
}

// In a run of values with one word between each two ("lat 45.07 lon 7.69 h
// 239 m", "51 degrees 28 minutes 38 seconds"), whether the words label the
// value after them: more of the words before the values than of the words
// after them label inputs; with as many, a word stands before the first
// value and the last value is not followed by a word of its own other than
// its unit.
bool labels_come_first(const std::vector<Token>& tokens, std::size_t value, const TextSet* symbols) {
    std::size_t first = value, last = value;
    while (first >= 2 && tokens[first - 1].kind == TokenKind::Word && tokens[first - 2].kind == TokenKind::Number) {
        first -= 2;
    }
    while (last + 2 < tokens.size() && tokens[last + 1].kind == TokenKind::Word &&
           tokens[last + 2].kind == TokenKind::Number) {
        last += 2;
    }
    if (first == 0 || !is_content_word(tokens[first - 1])) return false;
    const bool word_after = last + 1 < tokens.size() && is_content_word(tokens[last + 1]) && !read_unit_tokens(tokens, last);
    if (symbols) {
        std::size_t before = 0, after = 0;
        for (std::size_t p = first; p <= last; p += 2) {
            before += is_input_label(tokens[p - 1], *symbols) ? 1 : 0;
            after += p + 1 < tokens.size() && is_input_label(tokens[p + 1], *symbols) ? 1 : 0;
        }
        if (before != after) return before > after;
        if (is_input_label(tokens[first - 1], *symbols)) return true;
    }
    return !word_after;
}

// The last value of a run whose words label the values after them: the words
// after it ("latitude 40 longitude 50 MGRS") belong to the sentence, not to it.
bool ends_labelled_run(const std::vector<Token>& tokens, std::size_t value, const TextSet* symbols) {
    const bool in_run = value >= 2 && tokens[value - 1].kind == TokenKind::Word && tokens[value - 2].kind == TokenKind::Number;
    const bool run_goes_on = value + 2 < tokens.size() && tokens[value + 1].kind == TokenKind::Word &&
                             tokens[value + 2].kind == TokenKind::Number;
    return in_run && !run_goes_on && labels_come_first(tokens, value, symbols);
}

}  // namespace

bool labels_next_value(const std::vector<Token>& tokens, std::size_t i, const TextSet* symbols) {
    if (i >= tokens.size() || tokens[i].kind != TokenKind::Word) return false;
    std::size_t next = i + 1;
    if (next < tokens.size() && tokens[next].kind == TokenKind::Symbol &&
        (tokens[next].text == "=" || tokens[next].text == ":")) {
        ++next;
    }
    if (next >= tokens.size() || tokens[next].kind != TokenKind::Number) return false;
    // "51 degrees 28 minutes": a name written after its value stays with it
    return next != i + 1 || labels_come_first(tokens, next, symbols);
}

namespace {

// "7.69 with latitude of origin 0": a name of several words that labels the
// value after it ("latitude of origin", "central meridian") begins at i after
// a joining word ("with", "and"), its words joined by "of" or "the" alone:
// every word of it is the next value's. ("3 columns x 2 rows": a word right
// after the value is its own.)
bool opens_label_of_next_value(const std::vector<Token>& tokens, std::size_t i, const TextSet* symbols) {
    constexpr std::size_t kLongestLabel = 4;
    if (i == 0 || !is_content_word(tokens[i]) || tokens[i - 1].kind != TokenKind::Word || is_content_word(tokens[i - 1])) {
        return false;
    }
    for (std::size_t j = i; j < tokens.size() && j < i + kLongestLabel; ++j) {
        if (tokens[j].kind != TokenKind::Word) return false;
        if (!is_content_word(tokens[j]) && !one_of(tokens[j].lower, {"of", "the"})) return false;
        if (j > i && utf8_length(tokens[j].text) >= 3 && labels_next_value(tokens, j, symbols)) return true;
    }
    return false;
}

}  // namespace

std::optional<UnitReading> read_value_unit(const AskIndex& index, const std::vector<Token>& tokens,
                                           std::size_t position) {
    std::optional<UnitReading> unit = read_unit_tokens(tokens, position);
    if (unit && unit->token_count == 1 && labels_next_value(tokens, position + 1, &index.input_symbols) &&
        index.input_symbols.count(tokens[position + 1].lower)) {
        unit.reset();
    }
    return unit;
}

const std::vector<std::string_view>* quantity_abbreviation(std::string_view lower) { return height_abbreviation(lower); }

const WordSet& input_words(const ProcedureInput& input) {
    // every pass of every reading asks for them: made once per input's text
    // and symbol on each thread, and kept
    thread_local std::unordered_map<std::string, WordSet> made;
    std::string key = input.symbol;
    key += '\x1f';
    key += reader_text(input);
    auto [it, fresh] = made.try_emplace(std::move(key));
    if (!fresh) return it->second;
    WordSet& set = it->second;
    insert_content_words(set, reader_text(input));
    const std::string symbol = uni_lower(input.symbol);
    for (const std::string& piece : split_text(symbol, '_')) {
        if (!piece.empty()) set.insert(normalize_word(piece));
    }
    // the symbol as written whole, "lat_ts" beside "lat" and "ts"
    if (symbol.find('_') != std::string::npos) set.insert(normalize_word(symbol));
    return set;
}

// The words of an input's own label: the first phrase of its words. The
// first input's further phrases carry the capability's vocabulary and the
// names of its results ("hillshade, relief shading", "results: conformal,
// authalic"), which name the capability or a result, not the input.
WordSet own_label_words(const ProcedureInput& in) {
    if (in.words.size() < 2) return input_words(in);
    WordSet set;
    insert_content_words(set, in.words.front());
    for (const std::string& piece : split_text(uni_lower(in.symbol), '_')) {
        if (!piece.empty()) set.insert(normalize_word(piece));
    }
    return set;
}

std::vector<ContextWord> value_context_words(const std::vector<Token>& tokens, std::size_t first, std::size_t extra,
                                             const TextSet* input_symbols) {
    std::vector<ContextWord> out;
    std::size_t taken = 0;
    for (std::size_t i = first; i-- > 0 && taken < 6;) {
        const Token& t = tokens[i];
        if (ends_context_scan(t)) break;
        // a colon before the value's own words ends a heading ("Inverse
        // Lambert conic: easting 700000"); one right before it labels it ("lat: 40")
        if (t.text == ":" && taken > 0) break;
        if (t.kind != TokenKind::Word) continue;
        ++taken;
        take_word(out, t, taken <= 2 ? 1.0f : 0.8f);
    }
    taken = 0;
    if (ends_labelled_run(tokens, first, input_symbols)) return out;
    for (std::size_t i = first + extra + 1; i < tokens.size() && taken < 3; ++i) {
        const Token& t = tokens[i];
        // a colon after a value closes it: "sun elevation 52 degrees: reflectance?"
        if (ends_context_scan(t) || t.text == ":" || labels_next_value(tokens, i, input_symbols) ||
            opens_label_of_next_value(tokens, i, input_symbols)) {
            break;
        }
        // "500 000 m (no false northing)": what follows "no" is another input, left at its default
        if (t.lower == "no" || t.lower == "without") break;
        if (t.kind != TokenKind::Word) continue;
        ++taken;
        take_word(out, t, taken == 1 ? 1.5f : 0.5f);
    }
    return out;
}

float context_score(const std::vector<ContextWord>& context, const WordSet& words, const AskIndex* weights) {
    float score = 0.0f;
    if (context.empty() || words.empty()) return score;
    WordSet counted;
    for (const ContextWord& c : context) {
        if (!words.count(c.word) || !counted.insert(c.word).second) continue;
        float factor = 1.0f;
        if (weights && !weights->word_weights.empty()) {
            if (auto w = index_word_weight(*weights, c.word)) factor = std::isnan(*w) ? 0.5f : std::max(*w, 0.5f);
        }
        score += factor * c.weight;
    }
    return score;
}

ScoreAssignment assign_by_scores(const ScoreMatrix& m, float margin) {
    ScoreAssignment out;
    const std::size_t rows = m.size();
    const std::size_t cols = rows ? m[0].size() : 0;
    enum State : unsigned char { Open, Blocked, Closed };
    std::vector<State> row_state(rows, Open), col_state(cols, Open);
    if (rows && cols) {
        for (std::size_t pass = 0; pass < rows + cols; ++pass) {
            float best = 0.0f;
            std::size_t br = 0, bc = 0;
            bool found = false;
            for (std::size_t r = 0; r < rows; ++r) {
                if (row_state[r] != Open) continue;
                for (std::size_t c = 0; c < cols; ++c) {
                    if (col_state[c] != Open) continue;
                    float s = m[r][c];
                    if (s > 0.0f && (!found || s > best)) {
                        best = s;
                        br = r;
                        bc = c;
                        found = true;
                    }
                }
            }
            if (!found) break;
            // an input already given its value is no rival any more: "false
            // easting 700000 m" placed, "easting 652000 m" is the easting
            float row_rival = 0.0f;
            for (std::size_t c = 0; c < cols; ++c) {
                if (c != bc && col_state[c] != Closed && !std::isnan(m[br][c])) row_rival = std::max(row_rival, m[br][c]);
            }
            if (row_rival * margin > best) {
                row_state[br] = Blocked;
                continue;
            }
            float col_rival = 0.0f;
            for (std::size_t r = 0; r < rows; ++r) {
                if (r != br && row_state[r] != Closed && !std::isnan(m[r][bc])) col_rival = std::max(col_rival, m[r][bc]);
            }
            if (col_rival * margin > best) {
                col_state[bc] = Blocked;
                continue;
            }
            row_state[br] = Closed;
            col_state[bc] = Closed;
            out.pairs.emplace_back(br, bc);
        }
    }
    for (std::size_t r = 0; r < rows; ++r) {
        if (row_state[r] != Closed) out.rows_left.push_back(r);
    }
    for (std::size_t c = 0; c < cols; ++c) {
        if (col_state[c] != Closed) out.columns_left.push_back(c);
    }
    return out;
}

}  // namespace qv
