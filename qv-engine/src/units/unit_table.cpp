// The unit symbols with their factors to SI, the special angle and
// temperature symbols, and the decimal prefixes.
#include "qv-engine/src/units/units.hpp"

#include <numbers>

namespace qv {

namespace {

// Exponents of kg, m, s, A, K, mol, cd, rad.
constexpr Dimension dim(int kg, int m, int s, int A = 0, int K = 0, int mol = 0, int cd = 0,
                        int rad = 0) {
    return whole_dimension({kg, m, s, A, K, mol, cd, rad});
}

constexpr Dimension none = dim(0, 0, 0);
constexpr Dimension mass = dim(1, 0, 0);
constexpr Dimension length = dim(0, 1, 0);
constexpr Dimension time = dim(0, 0, 1);
constexpr Dimension energy = dim(1, 2, -2);
constexpr Dimension power = dim(1, 2, -3);
constexpr Dimension pressure = dim(1, -1, -2);
constexpr Dimension resistance = dim(1, 2, -3, -2);
constexpr Dimension conductance = dim(-1, -2, 3, 2);

constexpr UnitEntry unit_table[] = {
    {"%", 0.01, none, false},
    {"A", 1, dim(0, 0, 0, 1), true},
    {"C", 1, dim(0, 0, 1, 1), true},
    {"F", 1, dim(-1, -2, 4, 2), true},
    {"H", 1, dim(1, 2, -2, -2), true},
    {"J", 1, energy, true},
    {"K", 1, dim(0, 0, 0, 0, 1), true},
    {"L", 0.001, dim(0, 3, 0), true},
    {"N", 1, dim(1, 1, -2), true},
    {"S", 1, conductance, true},
    {"T", 1, dim(1, 0, -2, -1), true},
    {"V", 1, dim(1, 2, -3, -1), true},
    {"W", 1, power, true},
    {"g", 0.001, mass, true},
    {"h", 3600, time, false},
    {"m", 1, length, true},
    {"s", 1, time, true},
    {"t", 1000, mass, false},
    {"kg", 1, mass, false},
    {"cd", 1, dim(0, 0, 0, 0, 0, 0, 1), false},
    {"hr", 3600, time, false},
    {"Pa", 1, pressure, true},
    {"Hz", 1, dim(0, 0, -1), true},
    {"\u03A9", 1, resistance, true},  // Greek capital omega, not the ohm sign U+2126
    {"Wb", 1, dim(1, 2, -2, -1), true},
    {"eV", 1.602176634e-19, energy, true},
    {"Wh", 3600, energy, true},
    {"Nm", 1, energy, false},
    {"ft", 0.3048, length, false},
    {"mi", 1609.344, length, false},
    {"yd", 0.9144, length, false},
    {"nmi", 1852, length, false},
    {"inch", 0.0254, length, false},
    {"hp", 745.6998715822702, power, false},
    {"yr", 31557600, time, false},
    {"VA", 1, power, true},
    {"mol", 1, dim(0, 0, 0, 0, 0, 1), true},
    {"rad", 1, dim(0, 0, 0, 0, 0, 0, 0, 1), true},
    {"min", 60, time, false},
    {"day", 86400, time, false},
    {"atm", 101325, pressure, false},
    {"bar", 100000, pressure, true},
    {"ohm", 1, resistance, true},
    {"mph", 0.44704, dim(0, 1, -1), false},
    {"cal", 4.184, energy, true},
    {"Cal", 4184, energy, false},
    {"rpm", 0.10471975511965977, dim(0, 0, -1, 0, 0, 0, 0, 1), false},  // 2π/60 rad/s
    {"var", 1, power, true},
    {"VAr", 1, power, true},
    {"mho", 1, conductance, false},
    {"mmHg", 133.322387415, pressure, false},
    // Surveyors' lengths, each by its exact legal definition: the US survey
    // foot and mile (1200/3937 m to the foot), the international chain and
    // link (66 and 0.66 international feet), their US survey forms, Clarke's
    // foot (0.3047972654 m, as the geodetic registries define it), the
    // hectometre; and the hectare.
    {"ftUS", 1200.0 / 3937.0, length, false},
    {"miUS", 6336000.0 / 3937.0, length, false},
    {"ch", 20.1168, length, false},
    {"lk", 0.201168, length, false},
    {"chUS", 79200.0 / 3937.0, length, false},
    {"lkUS", 792.0 / 3937.0, length, false},
    {"ftCl", 0.3047972654, length, false},
    {"hm", 100, length, false},
    {"ha", 10000, dim(0, 2, 0), false},
};
constexpr std::size_t unit_count = std::size(unit_table);
static_assert(unit_count == 60);

// Symbols are at most four bytes and hold no NUL, so the bytes packed into
// one word (zero-padded) identify a symbol. The words go into an
// open-addressing table of 128 slots, built at compile time: a lookup is a
// multiplication and, nearly always, one comparison.
constexpr uint32_t symbol_key(std::string_view s) {
    uint32_t key = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        key <<= 8;
        if (i < s.size()) key |= static_cast<unsigned char>(s[i]);
    }
    return key;
}

constexpr std::size_t slot_bits = 7;
constexpr std::size_t slot_count = std::size_t{1} << slot_bits;
static_assert(slot_count >= 2 * unit_count);

constexpr std::size_t slot_of(uint32_t key) {
    return static_cast<uint32_t>(key * 0x9E3779B1u) >> (32 - slot_bits);
}

struct Slot {
    uint32_t key;
    uint8_t row_plus_one;  // 0 marks an empty slot
};

constexpr auto symbol_slots = [] {
    std::array<Slot, slot_count> slots{};
    for (std::size_t row = 0; row < unit_count; ++row) {
        const uint32_t key = symbol_key(unit_table[row].symbol);
        std::size_t i = slot_of(key);
        while (slots[i].row_plus_one != 0) i = (i + 1) % slot_count;
        slots[i] = {key, static_cast<uint8_t>(row + 1)};
    }
    return slots;
}();

constexpr const UnitEntry* find_symbol(uint32_t key) {
    for (std::size_t i = slot_of(key);; i = (i + 1) % slot_count) {
        const Slot& slot = symbol_slots[i];
        if (slot.row_plus_one == 0) return nullptr;
        if (slot.key == key) return &unit_table[slot.row_plus_one - 1];
    }
}

constexpr bool table_well_formed() {
    for (const UnitEntry& e : unit_table) {
        if (e.symbol.empty() || e.symbol.size() > 4) return false;
        if (find_symbol(symbol_key(e.symbol)) != &e) return false;  // also catches duplicates
    }
    return true;
}
static_assert(table_well_formed());

constexpr double degree = std::numbers::pi / 180;  // 0.017453292519943295
static_assert(degree == 0.017453292519943295);
static_assert(2 * std::numbers::pi == 6.283185307179586);
static_assert(2 * std::numbers::pi / 60 == 0.10471975511965977);

constexpr Dimension angle = dim(0, 0, 0, 0, 0, 0, 0, 1);
constexpr Dimension temperature = dim(0, 0, 0, 0, 1);

}  // namespace

const UnitEntry* unit_symbol(std::string_view symbol) {
    if (symbol.empty() || symbol.size() > 4) return nullptr;
    return find_symbol(symbol_key(symbol));
}

std::optional<ParsedUnit> unit_special_symbol(std::string_view symbol) {
    if (symbol == "deg" || symbol == "\u00B0") return ParsedUnit{angle, degree, 0.0};
    if (symbol == "rev") return ParsedUnit{angle, 2 * std::numbers::pi, 0.0};
    if (symbol == "degC" || symbol == "\u00B0C") return ParsedUnit{temperature, 1.0, 273.15};
    return std::nullopt;
}

std::optional<double> unit_prefix_value(char32_t c) {
    switch (c) {
        case U'G': return 1e9;
        case U'M': return 1e6;
        case U'k': return 1000.0;
        case U'c': return 0.01;
        case U'm': return 0.001;
        case U'u':
        case U'\u00B5':  // micro sign
        case U'\u03BC':  // Greek small mu
            return 1e-6;
        case U'n': return 1e-9;
        case U'p': return 1e-12;
        case U'f': return 1e-15;
        default: return std::nullopt;
    }
}

}  // namespace qv
