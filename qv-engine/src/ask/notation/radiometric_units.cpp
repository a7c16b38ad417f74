// Units of spectral radiance and irradiance after a number, in the ways
// people write them: "W/(m² sr µm)", "W/(m2 sr um)", "W m-2 sr-1 um-1", "W·m⁻²·sr⁻¹·µm⁻¹",
// "W per square metre per steradian per micrometre". The capabilities take
// these values as plain numbers in exactly these units, so only a unit made
// of a watt, a square metre, a micrometre and at most one steradian is read;
// any other prefix ("nm", "cm²", "mW") leaves the number unread.
#include "qv-engine/src/ask/notation/notation_readers.hpp"

namespace qv {

namespace {

enum class Part : unsigned char { None, Watt, SquareMetre, Steradian, Micrometre };

bool is_superscript_minus(char32_t c) { return c == 0x207B; }

// Skips marks that join the parts: blanks, brackets, '/', '·', '*', '.'
// between parts, and the word "per".
std::size_t skip_joiners(const NotationText& t, std::size_t i) {
    for (;;) {
        const char32_t c = t[i];
        if (c == ' ' || c == '(' || c == ')' || c == '/' || c == 0x00B7 || c == 0x22C5 || c == '*') {
            ++i;
        } else if (word_at(t, i) == "per") {
            i += 3;
        } else {
            return i;
        }
    }
}

// A power written after a symbol: "2", "^2", "²", "-2", "^-2", "⁻²", "-1", "⁻¹".
std::size_t skip_power(const NotationText& t, std::size_t i, char32_t digit, char32_t superscript) {
    std::size_t k = i;
    if (t[k] == '^') ++k;
    if (t[k] == '-' || is_superscript_minus(t[k])) ++k;
    if (t[k] == digit || t[k] == superscript) return k + 1;
    return i;
}

// One part of the unit from i, and where it ends.
Part read_part(const NotationText& t, std::size_t i, std::size_t& end) {
    const std::string w = word_at(t, i);
    auto after_word = [&](std::size_t n) {
        end = i + n;
        return true;
    };
    if ((w == "w" || w == "watt" || w == "watts") && after_word(w.size())) return Part::Watt;
    // "m2" written as one word, as plain keyboards write it: "W/(m2 sr um)"
    if (t[i] == 'm' && t[i + 1] == '2' && !is_alnum_at(t, i + 2) && !(i > 0 && is_alnum_at(t, i - 1))) {
        end = i + 2;
        return Part::SquareMetre;
    }
    if (w == "m") {
        const std::size_t k = skip_power(t, i + 1, '2', 0x00B2);
        if (k == i + 1) return Part::None;
        end = k;
        return Part::SquareMetre;
    }
    if (w == "square" || w == "sq") {
        const std::size_t k = skip_blanks(t, i + w.size());
        const std::string unit = word_at(t, k);
        if (unit != "m" && unit != "metre" && unit != "metres" && unit != "meter" && unit != "meters") return Part::None;
        end = k + unit.size();
        return Part::SquareMetre;
    }
    if (w == "sr") {
        end = skip_power(t, i + 2, '1', 0x00B9);
        return Part::Steradian;
    }
    if ((w == "steradian" || w == "steradians") && after_word(w.size())) return Part::Steradian;
    // the micro sign and the Greek mu are one prefix
    if ((t[i] == 0x00B5 || t[i] == 0x03BC) && t[i + 1] == 'm' && !is_alnum_at(t, i + 2)) {
        end = skip_power(t, i + 2, '1', 0x00B9);
        return Part::Micrometre;
    }
    if (w == "um") {
        end = skip_power(t, i + 2, '1', 0x00B9);
        return Part::Micrometre;
    }
    if ((w == "micrometre" || w == "micrometres" || w == "micrometer" || w == "micrometers" || w == "micron" ||
         w == "microns") &&
        after_word(w.size())) {
        return Part::Micrometre;
    }
    return Part::None;
}

}  // namespace

std::optional<UnitWritten> read_radiometric_unit(const NotationText& t, std::size_t i) {
    std::size_t end = 0;
    if (read_part(t, i, end) != Part::Watt) return std::nullopt;
    const int depth = t.depth[i];
    bool square_metre = false, steradian = false, micrometre = false;
    std::size_t k = end;
    for (;;) {
        const std::size_t next = skip_joiners(t, k);
        std::size_t part_end = 0;
        const Part part = read_part(t, next, part_end);
        bool* seen = part == Part::SquareMetre ? &square_metre
                     : part == Part::Steradian ? &steradian
                     : part == Part::Micrometre ? &micrometre
                                                : nullptr;
        if (!seen || *seen) break;
        *seen = true;
        k = part_end;
    }
    if (!square_metre || !micrometre || is_alnum_at(t, k)) return std::nullopt;
    // the brackets the unit opened close with it
    while (k < t.size() && t[k] == ')' && t.depth[k] > depth) ++k;
    UnitWritten u;
    u.symbol = steradian ? "W/(m^2 sr um)" : "W/(m^2 um)";
    u.end = k;
    u.canonical = false;
    return u;
}

std::optional<TypedThing> read_radiometric_quantity(const NotationText& t, std::size_t i) {
    if (!number_starts_at(t, i)) return std::nullopt;
    std::optional<DigitsRead> n = read_grouped(t, i, true);
    if (!n) return std::nullopt;
    std::optional<UnitWritten> unit = read_radiometric_unit(t, skip_blanks(t, n->end));
    if (!unit) return std::nullopt;
    TypedThing q;
    q.kind = ThingKind::Quantity;
    q.begin = i;
    q.end = unit->end;
    q.value = n->value;
    q.grouped = n->grouped;
    q.unit = unit->symbol;
    q.radiometric = true;
    return q;
}

}  // namespace qv
