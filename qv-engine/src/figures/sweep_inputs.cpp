// The capability's inputs as descriptors, and the quantities of the user's
// request that a sweep could vary: whole number inputs, entries of vectors and
// matrices, and whole numbers written inside texts.
#include <algorithm>
#include <cmath>

#include "qv-engine/src/coerce/coerce.hpp"
#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/figures/logic_text.hpp"
#include "qv-engine/src/units/unit_char.hpp"

namespace qv {

namespace {

// A plain range test, because std::isdigit is undefined for the negative char values that UTF-8
// bytes can have.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string display_label(const InputDescriptor& d) { return d.meaning.empty() ? d.symbol : d.meaning; }

// Fills only what comes from the declaration; the caller still sets base, unit and the integer
// flag.
SweepInput whole_candidate(const NamedInput& in, const InputDescriptor& d) {
    SweepInput s;
    s.lower = d.lower;
    s.upper = d.upper;
    s.name = in.name;
    s.label = display_label(d);
    return s;
}

// Up to two whole numbers of at most 6 digits that are not parts of decimals.
std::vector<std::pair<std::size_t, std::size_t>> whole_numbers_in_text(const std::string& text) {
    // Spans are half-open byte offsets [start, end) into the text.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t i = 0;
    while (i < text.size() && spans.size() < 2) {
        if (!is_digit(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && is_digit(text[end])) ++end;
        // In "3.14" the 3 is refused as a whole part and the 14 as a fraction part. In "take 5."
        // the point has no digit after it, so 5 counts. A run of more than 6 digits is passed over
        // whole, not shortened.
        const bool fraction_part = i > 0 && text[i - 1] == '.';
        const bool whole_part = end + 1 < text.size() && text[end] == '.' && is_digit(text[end + 1]);
        if (!fraction_part && !whole_part && end - i <= 6) spans.push_back({i, end});
        i = end;
    }
    return spans;
}

}  // namespace

// One descriptor per declared input, in declaration order. An unknown key gives an empty list, and
// sweep_candidates then finds no candidates, since it skips inputs without a descriptor.
std::vector<InputDescriptor> input_descriptors(const ModelPack& pack, std::string_view key) {
    std::vector<InputDescriptor> out;
    const Procedure* p = find_procedure_by_key(pack.procedures, key);
    if (!p) return out;  // relations: this model's pack has none
    for (const ProcedureInput& in : p->inputs) {
        InputDescriptor d;
        // An infinite limit is treated as no limit, so code that uses lower and upper meets finite
        // numbers.
        if (in.min && std::isfinite(in.min->value)) d.lower = in.min->value;
        if (in.max && std::isfinite(in.max->value)) d.upper = in.max->value;
        d.declared = in;
        d.symbol = in.symbol;
        d.meaning = in.meaning;
        d.type = in.type.empty() ? "number" : in.type;
        // The unit stays empty for the plain kind "number" and for a kind that the pack does not
        // have.
        if (in.kind != "number") {
            if (const QuantityKind* k = find_kind(pack, in.kind)) d.unit = k->unit;
        }
        d.choices = d.type == "boolean" ? std::vector<std::string>{"true", "false"} : in.choices;
        out.push_back(std::move(d));
    }
    return out;
}

// Splits a text into its leading number and the rest as unit: "-3.5e2 km" gives -350 and "km", "7"
// gives 7 and an empty unit. Nothing is returned when the text does not start with a finite number
// or goes on as an expression.
std::optional<std::pair<double, std::string>> number_with_unit(std::string_view raw) {
    std::string text(trim_unicode_space(raw));
    // The replacement does not contain the sequence searched for, so the loop ends after the last
    // occurrence.
    for (std::size_t pos; (pos = text.find("\xE2\x88\x92")) != std::string::npos;) text.replace(pos, 3, "-");
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t run_start = i;
    // This scan accepts any mix of digits and points as long as one digit occurs. "1.2.3" passes
    // here and is refused below, where strtod stops after "1.2".
    bool digit = false;
    while (i < text.size() && (is_digit(text[i]) || text[i] == '.')) digit |= is_digit(text[i++]);
    if (i == run_start || !digit) return std::nullopt;
    // The exponent is taken only if a digit follows it, so "5eV" reads as 5 with the unit "eV",
    // while "5e3V" reads as 5000 with "V".
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && is_digit(text[j])) {
            while (j < text.size() && is_digit(text[j])) ++j;
            i = j;
        }
    }
    std::string number = text.substr(0, i);
    if (number[0] == '+') number.erase(0, 1);
    char* end = nullptr;
    const double x = std::strtod(number.c_str(), &end);
    // The whole run must have been read, and an overflow such as 1e999, which strtod turns into
    // infinity, is refused.
    if (end != number.c_str() + number.size() || !std::isfinite(x)) return std::nullopt;
    std::string unit(trim_unicode_space(std::string_view(text).substr(i)));
    // A rest that begins with an operator or a bracket marks an expression: "2^10" and "3*4" are
    // not the numbers 2 and 3.
    if (!unit.empty() && std::string_view("(*+-/^").find(unit[0]) != std::string_view::npos) return std::nullopt;
    return std::make_pair(x, unit);
}

// The pointer refers into the caller's vector and is valid only as long as that vector stays
// unchanged. With duplicate symbols the first one wins.
const InputDescriptor* first_descriptor(const std::vector<InputDescriptor>& descriptors, std::string_view symbol) {
    for (const InputDescriptor& d : descriptors)
        if (d.symbol == symbol) return &d;
    return nullptr;
}

std::optional<TypedInput> declared_typed_input(const std::vector<InputDescriptor>& descriptors,
                                               const NamedInput& input) {
    const InputDescriptor* d = first_descriptor(descriptors, input.name);
    if (!d || !d->declared) return std::nullopt;
    CoerceResult r = coerce_input(*d->declared, input.value);
    return std::move(r.input);
}

// Collects candidates in three groups: a holds number and integer inputs, b numbers inside texts
// and vector entries, c matrix entries. They are merged in that order of preference, node
// identifiers are removed, and the list is cut to what the run budget can serve.
std::vector<SweepInput> sweep_candidates(const std::vector<NamedInput>& inputs,
                                         const std::vector<InputDescriptor>& descriptors,
                                         const FigureRunBudget& budget) {
    std::vector<SweepInput> a;
    std::vector<SweepInput> b;
    std::vector<SweepInput> c;
    for (const NamedInput& in : inputs) {
        const InputDescriptor* d = first_descriptor(descriptors, in.name);
        if (!d) continue;
        if (d->type == "number" || d->type == "integer") {
            std::optional<std::string> text = input_value_text(in.value);
            if (!text) continue;
            std::optional<std::pair<double, std::string>> read = number_with_unit(*text);
            if (!read) continue;
            SweepInput s = whole_candidate(in, *d);
            s.base = read->first;
            if (d->type == "integer") {
                // An integer input must be written without a unit, be whole, and not exceed 1e15
                // in magnitude, where a double still represents every whole number exactly.
                if (!read->second.empty() || std::fabs(read->first) > 1e15 || read->first != std::round(read->first))
                    continue;
                s.integer = true;
            } else {
                // given_unit keeps what the user wrote, possibly nothing, while unit falls back to
                // the declared one for display.
                s.given_unit = read->second;
                s.unit = read->second.empty() ? d->unit : read->second;
            }
            a.push_back(std::move(s));
        } else if (d->type == "text") {
            std::optional<std::string> text = input_value_text(in.value);
            // Logic texts (assignment lists, formulas) go to the truth table.
            if (!text || text->size() > 400 || read_assignment_list(*text) || scan_logic_formula(*text)) continue;
            for (const auto& [start, end] : whole_numbers_in_text(*text)) {
                SweepInput s;
                s.name = in.name;
                // The span covers digits alone, so a minus sign before it stays in the text and
                // the number itself starts at zero: in "-5" the base is 5.
                s.lower = 0.0;
                s.base = std::stod(text->substr(start, end - start));
                s.integer = true;
                s.text_number = TextNumber{*text, start, end};
                s.label = "the number " + text->substr(start, end - start) + " in " + in.name + " (" +
                          clip_text(*text, 24) + ")";
                b.push_back(std::move(s));
            }
        } else if ((d->type == "vector" || d->type == "matrix") && d->declared) {
            CoerceResult r = coerce_input(*d->declared, in.value);
            if (!r.input) continue;
            if (d->type == "vector") {
                // The coerced value's kind is checked before as_vector is called, as the declared
                // type alone does not settle what came out.
                if (r.input->kind() != TypedInput::Kind::Vector) continue;
                const std::vector<double>& v = r.input->as_vector();
                if (v.empty() || v.size() > 64) continue;
                for (std::size_t i = 0; i < v.size() && i < 6; ++i) {
                    SweepInput s;
                    s.is_entry = true;
                    s.entry_index = i;
                    s.name = in.name;
                    s.label = display_label(*d) + ", entry " + std::to_string(i + 1);
                    s.unit = d->unit;
                    // Every candidate carries the whole vector, not just its own entry, so the
                    // other entries are there when one is varied.
                    s.entries = v;
                    s.base = v[i];
                    b.push_back(std::move(s));
                }
            } else {
                if (r.input->kind() != TypedInput::Kind::Matrix) continue;
                const auto& m = r.input->as_matrix();
                if (m.empty() || m[0].empty() || m.size() * m[0].size() > 400) continue;
                const std::size_t cols = m[0].size();
                std::vector<double> flat;
                // Row by row, so entry i is in row i / cols and column i % cols: with 3 columns, i
                // = 3 is row 2 column 1 in the label, which counts from 1.
                for (const auto& row : m) flat.insert(flat.end(), row.begin(), row.end());
                for (std::size_t i = 0; i < flat.size() && i < 4; ++i) {
                    SweepInput s;
                    s.is_entry = true;
                    s.entry_index = i;
                    s.in_matrix = true;
                    s.columns = cols;
                    s.name = in.name;
                    s.label = display_label(*d) + ", row " + std::to_string(i / cols + 1) + " column " +
                              std::to_string(i % cols + 1);
                    s.unit = d->unit;
                    s.entries = flat;
                    s.base = flat[i];
                    c.push_back(std::move(s));
                }
            }
        }
    }
    std::vector<SweepInput> merged = std::move(a);
    if (merged.size() <= 9) {
        // Fills the list towards 10 but adds at most 8: with no scalar inputs it takes 8, with 5
        // it takes 5, with 9 just one.
        const std::size_t take = std::min<std::size_t>(10 - merged.size(), 8);
        for (std::size_t i = 0; i < b.size() && i < take; ++i) merged.push_back(std::move(b[i]));
    }
    // Matrix entries are a last resort, used only when nothing else can be varied.
    if (merged.empty()) merged = std::move(c);
    if (merged.size() > 10) merged.resize(10);

    // A number that names a node of the request's graph is an identifier, not a quantity.
    std::vector<std::string> nodes;
    for (const NamedInput& in : inputs) {
        const InputDescriptor* d = first_descriptor(descriptors, in.name);
        if (!d || d->type != "edges") continue;
        std::optional<TypedInput> t = declared_typed_input(descriptors, in);
        if (!t || t->kind() != TypedInput::Kind::Edges) continue;
        const auto& edges = t->as_edges();
        // Only the first 200 edges are read for node names, which bounds the linear duplicate
        // search below.
        for (std::size_t i = 0; i < edges.size() && i < 200; ++i) {
            for (const std::string* n : {&edges[i].from, &edges[i].to})
                if (std::find(nodes.begin(), nodes.end(), *n) == nodes.end()) nodes.push_back(*n);
        }
    }
    if (!nodes.empty()) {
        std::erase_if(merged, [&](const SweepInput& s) {
            // Names are compared as text, so 3.0 has to become "3" first. A fractional base cannot
            // name a node this way, and NaN, being unequal to itself, leaves here as well.
            if (std::nearbyint(s.base) != s.base) return false;
            // Casting an out-of-range double to long long is undefined, hence the clamp. The upper
            // limit rounds to 2^63 as a double, one more than long long can hold, so that case is
            // written out instead of cast.
            const double clamped = std::clamp(s.base, -9223372036854775808.0, 9223372036854775807.0);
            const std::string text = clamped >= 9223372036854775807.0 ? "9223372036854775807"
                                                                       : std::to_string(static_cast<long long>(clamped));
            if (std::find(nodes.begin(), nodes.end(), text) == nodes.end()) return false;
            const InputDescriptor* d = first_descriptor(descriptors, s.name);
            // Inputs of type integer and numbers inside texts stay, even when they equal a node's
            // name.
            return d && (d->type == "number" || d->type == "vector");
        });
    }
    // Allows one candidate per ten runs left, and at least one: 35 runs left give 3. The cut is
    // made at the end, so the preferred candidates at the front survive.
    const std::size_t cap = std::max<std::size_t>(figure_runs_left(budget) / 10, 1);
    if (merged.size() > cap) merged.resize(cap);
    return merged;
}

}  // namespace qv
