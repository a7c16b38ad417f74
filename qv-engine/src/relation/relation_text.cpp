// The texts of the relation path: descriptions, example assignments, and the
// sentences that explain why a relation could not be solved.
#include <cmath>
#include <limits>
#include <string>

#include "qv-engine/src/text/message_text.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/relation/relation.hpp"

namespace qv {

namespace {

// The phrase completes "must be ..." in the messages, so a new sign word needs wording here or it
// reads as "valid".
std::string sign_phrase(std::string_view sign) {
    if (sign == "positive") return "greater than zero";
    if (sign == "nonnegative") return "zero or more";
    return "valid";
}

std::string exponent_text(double magnitude) {
    // Floors toward the lower power of ten, also for negative exponents: 308.7 gives "308" and
    // -310.4 gives "-311".
    return std::to_string(static_cast<long long>(std::floor(magnitude)));
}

}  // namespace

std::string_view condition_result_name(const ConditionResult& result) {
    // Every alternative other than RelFound must have a name member, or this visitor does not
    // compile. The returned view refers to the name inside the result, so the result must outlive
    // it.
    return std::visit(
        [](const auto& r) -> std::string_view {
            if constexpr (std::is_same_v<std::decay_t<decltype(r)>, RelFound>) {
                return {};
            } else {
                return r.name;
            }
        },
        result);
}

std::string value_with_unit(double v, std::string_view unit) {
    // Four significant digits, for use inside sentences. An empty unit adds no trailing blank.
    std::string out = format_significant(v, 4);
    if (!unit.empty()) {
        out += ' ';
        out += unit;
    }
    return out;
}

std::vector<std::string> other_symbol_names(const std::vector<std::string>& names,
                                            const std::optional<std::string>& target) {
    std::vector<std::string> out;
    for (const std::string& n : names) {
        // Without a target all names are kept; with one, each occurrence of it is dropped. The
        // order of the input is preserved.
        if (!target || n != *target) out.push_back(n);
    }
    return out;
}

std::vector<std::pair<std::string, double>> si_pairs(const std::vector<std::string>& names,
                                                     const SymbolValues& values) {
    std::vector<std::pair<std::string, double>> out;
    out.reserve(names.size());
    // Each name must have a value, because at() neither inserts nor substitutes a missing one. The
    // pairs follow the order of names, not that of the map.
    for (const std::string& n : names) out.emplace_back(n, values.at(n));
    return out;
}

// Returns a pointer into relation.symbols, or null for an unknown name. It stays valid only while
// that vector is unchanged, and callers must test it.
const RelationSymbol* relation_symbol(const Relation& relation, std::string_view name) {
    for (const RelationSymbol& s : relation.symbols) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

std::vector<std::string> tag_words(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    out.reserve(words.size());
    for (const std::string& w : words) out.push_back(underscores_as_blanks(w));
    return out;
}

std::string kind_si_unit(const ModelPack& pack, std::string_view kind) {
    const QuantityKind* k = find_kind(pack, kind);
    // An unknown kind gives an empty unit, which value_with_unit prints as a bare number.
    return k ? k->unit : std::string();
}

std::vector<AnswerInput> given_input_records(const std::vector<std::string>& names, const Relation& relation,
                                             const ModelPack& pack, const SymbolValues& values,
                                             const GivenTexts& given_texts) {
    std::vector<AnswerInput> out;
    for (const std::string& n : names) {
        // An unknown symbol and a missing given text both degrade to empty strings, but a missing
        // value does not: values.at(n) requires the entry.
        const RelationSymbol* symbol = relation_symbol(relation, n);
        auto text = given_texts.find(n);
        out.push_back(AnswerInput{n, symbol ? kind_si_unit(pack, symbol->kind) : std::string(), values.at(n),
                                  text == given_texts.end() ? std::string() : text->second});
    }
    return out;
}

std::vector<std::string> value_texts(const std::vector<double>& values) {
    std::vector<std::string> out;
    out.reserve(values.size());
    // Six significant digits, against four in value_with_unit, and no unit attached.
    for (double v : values) out.push_back(format_significant(v, 6));
    return out;
}

std::vector<std::string> example_assignments(const Relation& relation, const ModelPack& pack,
                                             std::string_view target) {
    std::vector<std::string> out;
    for (const RelationSymbol& s : relation.symbols) {
        // The target is what the caller wants computed, so it gets no example. A symbol m with
        // unit kg yields m='... kg', where the dots stand for the number to fill in.
        if (s.name == target) continue;
        out.push_back(s.name + "='... " + kind_si_unit(pack, s.kind) + "'");
    }
    return out;
}

std::vector<std::string> input_descriptions(const std::vector<std::string>& names, const Relation& relation,
                                            const ModelPack& pack) {
    std::vector<std::string> out;
    for (const std::string& n : names) {
        const RelationSymbol* s = relation_symbol(relation, n);
        if (!s) continue;  // callers pass symbols only
        // Gives text such as "m (mass, kg)", with the kind standing in for an empty description.
        out.push_back(n + " (" + (s->desc.empty() ? s->kind : s->desc) + ", " + kind_si_unit(pack, s->kind) + ")");
    }
    return out;
}

std::string condition_failure_message(const std::vector<RelationSymbol>& symbols, const ModelPack& pack,
                                      const ConditionResult& failure, const GivenTexts& given_texts) {
    // The message is built around the symbol that the failure names. RelFound has an empty name,
    // so it normally matches no symbol and yields an empty text, as does a name absent from
    // symbols.
    std::string_view name = condition_result_name(failure);
    const RelationSymbol* symbol = nullptr;
    for (const RelationSymbol& s : symbols) {
        if (s.name == name) {
            symbol = &s;
            break;
        }
    }
    if (!symbol) return {};
    const std::string label = symbol->desc.empty() ? underscores_as_blanks(symbol->name) : symbol->desc;
    std::string unit = kind_si_unit(pack, symbol->kind);
    // The unit "1" marks a plain number and would read as a stray digit after the value, so it is
    // blanked before any text uses it.
    if (unit == "1") unit.clear();
    const std::string phrase = sign_phrase(symbol->sign);
    const std::string closing = "These inputs cannot all hold at once: check each value and its unit.";
    const std::string who = label + " (" + symbol->name + ")";
    // Carries its own leading blank so that it can follow an exponent directly; a value without a
    // unit then leaves no gap before the comma.
    const std::string unit_part = unit.empty() ? std::string() : " " + unit;

    if (auto* r = std::get_if<RelSignViolation>(&failure)) {
        auto text = given_texts.find(r->name);
        // Quotes the user's own wording when it is known, so the input is recognisable. The
        // converted number with its SI unit is the fallback.
        std::string given = text != given_texts.end() ? text->second : value_with_unit(r->value, unit);
        return who + " must be " + phrase + ", but it was given as " + given + ". Check this input.";
    }
    if (auto* r = std::get_if<RelRejected>(&failure)) {
        // Guards front() below, which needs at least one value. When several forms were rejected,
        // only the first value is shown.
        if (r->values.empty()) return {};
        return "with these inputs, " + who + " would come out as " + value_with_unit(r->values.front(), unit) +
               ", which is impossible: it must be " + phrase + ". " + closing;
    }
    if (std::get_if<RelNoRealValue>(&failure)) {
        return "with these inputs, no real value of " + who +
               " satisfies the formula (it would need, for example, the square root or logarithm of a negative "
               "number, or a division by zero). " +
               closing;
    }
    if (auto* r = std::get_if<RelAmbiguous>(&failure)) {
        std::string listed;
        // Lists the values in the order in which the forms were admitted, separated by commas.
        for (std::size_t i = 0; i < r->values.size(); ++i) {
            if (i) listed += ", ";
            listed += value_with_unit(r->values[i], unit);
        }
        return "these inputs allow " + std::to_string(r->values.size()) + " values of " + who + ": " + listed +
               ". The formula alone cannot choose between them; use a capability or a condition that tells them "
               "apart.";
    }
    if (auto* r = std::get_if<RelOutOfRange>(&failure)) {
        // The sign of the exponent separates overflow from underflow: 309.4 reads "about 1e309 ...
        // larger than", -310 reads "about 1e-310 ... smaller than".
        if (r->magnitude >= 0) {
            return "with these inputs, " + who + " comes out at about 1e" + exponent_text(r->magnitude) + unit_part +
                   ", larger than the largest number this program can represent (about 1e308).";
        }
        return "with these inputs, " + who + " comes out at about 1e" + exponent_text(r->magnitude) + unit_part +
               ", smaller than the smallest number this program can represent (about 1e-308): it is effectively "
               "zero.";
    }
    if (std::get_if<RelUnreliable>(&failure)) {
        return "with these inputs " + who +
               " cannot be computed reliably: nearly equal quantities cancel in the formula and no digit of the "
               "result survives in double precision. Check each value and its unit.";
    }
    if (auto* r = std::get_if<RelWrongSignMagnitude>(&failure)) {
        // The magnitude holds only the size, so the minus comes from the separate sign: sign -1
        // with magnitude 310.2 gives "-1e310".
        return "with these inputs, " + who + " would come out at about " + (r->sign < 0 ? "-" : "") + "1e" +
               exponent_text(r->magnitude) + unit_part + ", which is impossible: it must be " + phrase + ". " +
               closing;
    }
    return {};
}

}  // namespace qv
