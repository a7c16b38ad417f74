/*
 * Compares a size in degrees stated for a thing ("one-degree cell") with the span between two
 * placed ends of one axis, and words a doubt where they differ. Sizes arrive by two paths: found
 * among the question's tokens, or taken from leftover values that were set aside in a reading.
 * Both paths end in the same comparison, which sees only values already placed in the inputs, so
 * it must run after they are filled. Where no complete pair of ends is placed, nothing is doubted.
 */
#include "qv-engine/src/ask/choosing/size_against_ends.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/set_off_restatements.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

bool is_degree_word(std::string_view w) { return one_of(w, {"degree", "degrees", "deg", "\u00b0"}); }

// "one" ... "twelve" before a hyphen: "one-degree".
std::optional<double> number_word_value(std::string_view w) {
    static constexpr std::array<std::string_view, 12> kWords = {"one", "two",   "three", "four",   "five",   "six",
                                                                "seven", "eight", "nine",  "ten", "eleven", "twelve"};
    for (std::size_t i = 0; i < kWords.size(); ++i) {
        if (kWords[i] == w) return static_cast<double>(i + 1);
    }
    return std::nullopt;
}

// A size found in the tokens, with the positions that bound its phrase so the doubt can quote the
// question's own words. For "1-degree cell" read as four tokens from k, `first` is k and `noun` is
// k + 3.
struct StatedSize {
    double degrees = 0.0;
    std::size_t first = 0;  // the first token of the size
    std::size_t noun = 0;   // the thing it sizes
};

// The word at `k` names a thing a size can be of: no axis, no direction,
// no joining word ("1 degree by 2", "5 degrees north", "1° latitude").
bool is_sized_noun(const Token& t) {
    // ("8°E": a hemisphere's letter, no thing)
    if (t.kind != TokenKind::Word || t.lower.size() < 3 || is_stop_word(t.lower) || one_of(t.lower, {"by", "x", "of", "from", "to"})) return false;
    for (WordClass w : {WordClass::North, WordClass::South, WordClass::East, WordClass::West, WordClass::Latitude,
                        WordClass::Longitude}) {
        // A direction or axis word after the degrees makes them a coordinate: "5 degrees north" is
        // a place, not the size of something called north.
        if (is_word_of(t.lower, w)) return false;
    }
    return !one_of(t.lower, {"lat", "lon", "lng", "long", "apart", "wide", "across"});
}

// The size written at `k`: "one-degree cell", "1-degree cell", "5° cell",
// "2 degree band", where the number is placed in no input.
std::optional<StatedSize> size_at(const std::vector<bool>& placed, const std::vector<Token>& t, std::size_t k) {
    if (t[k].kind == TokenKind::Word) {
        // Handles a size joined into one word. "one-degree" splits at its first hyphen into "one"
        // and "degree" and gives 1; "2.5-degree" gives 2.5. The noun must be the very next token.
        const std::size_t dash = t[k].lower.find('-');
        if (dash == std::string::npos || k + 1 >= t.size() || !is_sized_noun(t[k + 1])) return std::nullopt;
        const std::string lead = t[k].lower.substr(0, dash);
        std::optional<double> v = number_word_value(lead);
        // "2-degree" read as one word
        if (!v && !lead.empty() && lead.find_first_not_of("0123456789.") == std::string::npos) v = std::stod(lead);
        if (!v || !is_degree_word(t[k].lower.substr(dash + 1))) return std::nullopt;
        return StatedSize{*v, k, k + 1};
    }
    // A number already placed in an input is a coordinate or other value, so it cannot also serve
    // as a size. Tokens beyond the end of `placed` count as unplaced, which lets a caller pass an
    // empty vector.
    if (t[k].kind != TokenKind::Number || (k < placed.size() && placed[k])) return std::nullopt;
    // ("3°" written as one token)
    if (t[k].text.ends_with("\u00b0")) {
        if (k + 1 >= t.size() || !is_sized_noun(t[k + 1])) return std::nullopt;
        return StatedSize{t[k].value, k, k + 1};
    }
    std::size_t i = k + 1;
    // Only a hyphen attached to the number is stepped over, as in "1-degree"; a "-" with a space
    // before it stays put and the degree test then fails.
    if (i < t.size() && t[i].text == "-" && !t[i].space_before) ++i;
    if (i + 1 >= t.size() || !is_degree_word(t[i].lower) || !is_sized_noun(t[i + 1])) return std::nullopt;
    return StatedSize{t[k].value, k, i + 1};
}

std::string number_text(double v) {
    std::ostringstream out;
    // Twelve significant digits hide binary rounding in the message: 0.3 - 0.1 prints as 0.2, not
    // 0.19999999999999998.
    out.precision(12);
    out << v;
    return out.str();
}

std::optional<double> placed_value(const std::vector<NamedInput>& inputs, const std::string& symbol) {
    for (const NamedInput& in : inputs) {
        if (in.name == symbol) return placed_number(in.value);
    }
    return std::nullopt;
}

// The first pair of ends of one axis in degrees ("lat1" and "lat2") whose
// span is not `degrees`, as the doubt that names the size `said` and them.
std::optional<std::string> ends_denying(const Procedure& p, const std::vector<NamedInput>& inputs, double degrees,
                                        const std::string& said) {
    for (const ProcedureInput& start : p.inputs) {
        // Ends are paired by symbol alone: the final "1" is replaced by "2", so "lat1" looks for
        // "lat2". A pair with either end unplaced is skipped, as nothing can be compared.
        if (start.symbol.size() < 2 || !start.symbol.ends_with('1')) continue;
        if (uni_lower(start.meaning).find("degree") == std::string::npos) continue;
        const std::string end_symbol = start.symbol.substr(0, start.symbol.size() - 1) + "2";
        const std::optional<double> from = placed_value(inputs, start.symbol);
        const std::optional<double> to = placed_value(inputs, end_symbol);
        if (!from || !to) continue;
        double span = std::fabs(*to - *from);
        // Takes the short way round the circle: longitudes 170 and -170 differ by 340, which
        // becomes a span of 20.
        if (span > 180.0) span = 360.0 - span;
        // The tolerance absorbs rounding in the subtraction and grows with spans above 1 degree.
        // For a one-degree cell, ends 0 and 1 pass, while 0 and 2 give a span of 2 and raise the
        // doubt.
        if (std::fabs(span - degrees) <= 1e-9 * std::max(1.0, span)) continue;
        return "the question says '" + said + "', but " + start.symbol + " " + number_text(*from) + " to " + end_symbol +
               " " + number_text(*to) + " spans " + number_text(span) + " degrees: say which is meant";
    }
    return std::nullopt;
}

// The degrees of a size set aside as written: "3°", "2-degree", "5 degrees".
std::optional<double> degrees_written(const std::string& text) {
    std::size_t end = 0;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
    // Text that does not begin with a digit or a point, such as a signed number, is no size.
    if (end == 0) return std::nullopt;
    std::string rest = text.substr(end);
    if (!rest.empty() && (rest[0] == '-' || rest[0] == ' ')) rest.erase(0, 1);
    // All that remains after one separator must be the degree word, so "5 degrees" gives 5, while
    // "5 km" and "3° cell" give nothing.
    if (!is_degree_word(uni_lower(rest))) return std::nullopt;
    return std::stod(text.substr(0, end));
}

}  // namespace

std::optional<std::string> size_against_ends(const Procedure& p, const std::vector<Token>& t,
                                             const std::vector<NamedInput>& inputs, const std::vector<bool>& placed) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        const std::optional<StatedSize> size = size_at(placed, t, k);
        if (!size) continue;
        // A size that agrees with the ends does not stop the scan; a later one in the same
        // question may still disagree.
        if (std::optional<std::string> doubt = ends_denying(p, inputs, size->degrees, span_text(t, size->first, size->noun + 1))) {
            return doubt;
        }
    }
    return std::nullopt;
}

void check_size_against_ends(ValueReaderState& s, const ReaderContext& c) {
    std::vector<bool> placed(c.tokens.size(), false);
    // Only tokens used as inputs are marked. Numbers put to another use stay open to being read as
    // sizes, and the double bound covers a `used` list shorter than the tokens.
    for (std::size_t k = 0; k < placed.size() && k < s.used.size(); ++k) placed[k] = s.used[k].use == TokenUse::Input;
    if (std::optional<std::string> doubt = size_against_ends(c.procedure, c.tokens, s.candidate.inputs, placed)) {
        s.candidate.doubt.push_back(std::move(*doubt));
    }
}

void doubt_sizes_set_aside(std::vector<CandidateReading>& readings, const ModelPack& pack) {
    for (CandidateReading& r : readings) {
        // Each reading is checked against its own capability and inputs, so the same size may be
        // doubted in one reading and pass in another.
        const Procedure* p = find_procedure_by_key(pack.procedures, r.key);
        if (!p) continue;
        for (const LeftoverValue& v : r.left_over) {
            if (!v.set_aside || v.kind.find("size") == std::string::npos) continue;
            const std::optional<double> degrees = degrees_written(v.text);
            if (!degrees) continue;
            if (std::optional<std::string> doubt = ends_denying(*p, r.inputs, *degrees, v.text)) {
                r.doubt.push_back(std::move(*doubt));
                // One doubt of this kind is enough for a reading; the remaining leftovers are not
                // compared.
                break;
            }
        }
    }
}

}  // namespace qv
