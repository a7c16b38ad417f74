#include "qv-engine/src/ask/choosing/held_values.hpp"

#include <algorithm>

#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

// Things whose numbers are values a list could be made of; a number with
// no sound reading ("1,50,2,50": decimal commas or a list) may be one too.
bool is_plain_value(ThingKind kind) {
    return kind == ThingKind::Number || kind == ThingKind::Quantity || kind == ThingKind::Refused ||
           kind == ThingKind::Shared;
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The values of `question` that no typed thing covers, each run of digits
// once, but not one that ends or follows a name ("WGS84", "S-104"): two
// numbers joined by a comma alone are one point ("(53.48, -2.25)"), any
// other number one value.
struct Uncovered {
    std::size_t points = 0;
    std::size_t values = 0;
};

Uncovered uncovered_numbers(std::string_view question, const std::vector<TypedThing>& things) {
    auto covered = [&](std::size_t at) {
        return std::any_of(things.begin(), things.end(),
                           [&](const TypedThing& t) { return at >= t.begin && at < t.end; });
    };
    Uncovered read;
    std::size_t run = 0;  // numbers joined by commas so far
    auto close_run = [&] {
        if (run == 2) ++read.points;
        else read.values += run;
        run = 0;
    };
    std::size_t last_end = 0;
    for (std::size_t i = 0; i < question.size(); ++i) {
        if (!is_digit(question[i])) continue;
        const std::size_t start = i;
        while (i + 1 < question.size() && (is_digit(question[i + 1]) || question[i + 1] == '.')) ++i;
        if (covered(start)) continue;
        const char before = start > 0 ? question[start - 1] : ' ';
        if (is_ascii_letter(before) || before == '_' ||
            (before == '-' && start > 1 && is_ascii_letter(question[start - 2]))) {
            continue;
        }
        // "report 2023/118", "parcel 112/4": two whole numbers joined by a
        // slash after a word number a thing, both of them
        if (before == ' ' && start > 1 && is_ascii_letter(question[start - 2]) && i + 2 < question.size() &&
            question[i + 1] == '/' && is_digit(question[i + 2]) &&
            question.substr(start, i + 1 - start).find('.') == std::string_view::npos) {
            i += 2;
            while (i + 1 < question.size() && is_digit(question[i + 1])) ++i;
            continue;
        }
        std::string_view gap = run > 0 ? question.substr(last_end, start - last_end) : std::string_view{};
        while (!gap.empty() && (gap.back() == ' ' || gap.back() == '-' || gap.back() == '+')) gap.remove_suffix(1);
        while (!gap.empty() && gap.front() == ' ') gap.remove_prefix(1);
        if (run > 0 && gap != ",") close_run();
        ++run;
        last_end = i + 1;
    }
    close_run();
    return read;
}

// Whether `text` opens with two words in a row, lower case, the second
// followed by no number ("how far", "the hospital is"): a clause, not a row's
// label and its value ("B 4").
bool opens_clause_of_words(std::string_view text) {
    std::size_t k = 0;
    for (int word = 0; word < 2; ++word) {
        while (k < text.size() && text[k] == ' ') ++k;
        if (k >= text.size() || !(text[k] >= 'a' && text[k] <= 'z')) return false;
        while (k < text.size() && is_ascii_letter(text[k])) ++k;
        if (k >= text.size() || text[k] != ' ') return false;
    }
    while (k < text.size() && text[k] == ' ') ++k;
    return k < text.size() && !is_digit(text[k]) && text[k] != '-' && text[k] != '(';
}

// Marks that write lists, tables or rows; a semicolon only after a value
// ("0-1 3; 1-2 4"), not between two sentences ("clustered stores; how far").
bool writes_rows(std::string_view question) {
    if (question.find_first_of("[]{}|\t\n") != std::string_view::npos) return true;
    for (std::size_t at = question.find(';'); at != std::string_view::npos; at = question.find(';', at + 1)) {
        std::size_t k = at;
        while (k > 0 && question[k - 1] == ' ') --k;
        if (k == 0 || !(is_digit(question[k - 1]) || question[k - 1] == ')' || question[k - 1] == '%')) continue;
        // "52.37, 4.89; how far to ...": a clause of words after it goes on
        // with the sentence, no row
        if (!opens_clause_of_words(question.substr(at + 1))) return true;
    }
    return false;
}

}  // namespace

bool holds_a_list(std::string_view question, const std::vector<TypedThing>& things) {
    std::size_t points = 0, angles = 0, values = 0;
    for (const TypedThing& t : things) {
        if (t.kind == ThingKind::Point || t.kind == ThingKind::Grid) ++points;
        if (t.kind == ThingKind::Angle) ++angles;
        if (t.kind == ThingKind::Range) angles += 2;
        if (is_plain_value(t.kind)) ++values;
    }
    if (writes_rows(question)) return true;
    const Uncovered uncovered = uncovered_numbers(question, things);
    points += uncovered.points + (angles + 1) / 2;
    values += uncovered.values;
    return points > 2 || values > 2 || points + values > 3;
}

bool takes_a_list(const Procedure& procedure) {
    return std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [](const ProcedureInput& in) {
        if (!in.required) return false;
        if (in.type == "edges" || in.type == "matrix") return true;
        return in.type == "vector" && in.min_length && *in.min_length >= 3;
    });
}

bool holds_no_quantity_of_a_needed_kind(const ModelPack& pack, const Procedure& procedure,
                                        const std::vector<std::string>& needs, const std::vector<Token>& tokens) {
    std::vector<Dimension> needed;
    for (const std::string& symbol : needs) {
        const auto in = std::find_if(procedure.inputs.begin(), procedure.inputs.end(),
                                     [&](const ProcedureInput& i) { return i.symbol == symbol; });
        if (in == procedure.inputs.end()) continue;
        if (!in->type.empty() && in->type != "number" && in->type != "integer") continue;
        const Dimension* dim = kind_dimension(pack, in->kind);
        if (dim && !is_dimensionless(*dim)) needed.push_back(*dim);
    }
    for (std::size_t k = 0; k < tokens.size() && !needed.empty(); ++k) {
        if (tokens[k].kind != TokenKind::Number) continue;
        const std::optional<UnitReading> unit = read_unit_tokens(tokens, k);
        if (!unit) continue;
        std::erase_if(needed, [&](const Dimension& d) { return dimension_eq(unit->parsed.dim, d); });
    }
    return !needed.empty();
}

}  // namespace qv
