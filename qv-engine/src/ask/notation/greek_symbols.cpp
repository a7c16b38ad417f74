// Latitudes and longitudes written by their Greek letters, as textbooks
// and exam papers do: "φ1 = 29.5°", "φ₀ = 23°", "λ0 = −96°", "φ = 35°".
// Only a letter given its value with "=" or ":" is read, as the symbol the
// value readers know ("lat1", "lat0", "lon0", "lat").
#include "qv-engine/src/ask/notation/notation_readers.hpp"

namespace qv {

std::optional<TypedThing> read_greek_symbol(const NotationText& t, std::size_t i) {
    const char32_t c = t[i];
    const bool phi = c == U'\u03c6' || c == U'\u03d5';  // φ, ϕ
    const bool lambda = c == U'\u03bb';                 // λ
    if ((!phi && !lambda) || (i > 0 && is_alnum_at(t, i - 1))) return std::nullopt;
    std::size_t k = i + 1;
    std::string suffix;
    if (t[k] == '_') ++k;
    if (t[k] >= '0' && t[k] <= '2') {
        suffix.push_back(static_cast<char>(t[k]));
        ++k;
    } else if (t[k] >= U'\u2080' && t[k] <= U'\u2082') {  // ₀ ₁ ₂
        suffix.push_back(static_cast<char>('0' + (t[k] - U'\u2080')));
        ++k;
    }
    if (is_alnum_at(t, k)) return std::nullopt;
    const std::size_t sign = skip_blanks(t, k);
    if (t[sign] != '=' && t[sign] != ':') return std::nullopt;
    // a longitude has no second or third standard parallel
    if (lambda && !suffix.empty() && suffix != "0") return std::nullopt;
    TypedThing n = typed_thing(ThingKind::Name, i, k, 0.0);
    n.named = (phi ? "lat" : "lon") + suffix;
    return n;
}

}  // namespace qv
