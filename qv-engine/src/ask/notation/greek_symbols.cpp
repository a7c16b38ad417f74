// Latitudes and longitudes written by their Greek letters, as textbooks
// and exam papers do: "φ1 = 29.5°", "φ₀ = 23°", "λ0 = −96°", "φ = 35°".
// Only a letter given its value with "=" or ":" is read, as the symbol the
// value readers know ("lat1", "lat0", "lon0", "lat"). Surveyors without a
// Greek keyboard spell the letters ("phi = 46,048312°; lambda = 14,505876°"):
// a spelled name is read only before an angle written with its degree sign,
// since "lambda = 0.5" is as often a rate or a wavelength.
#include "qv-engine/src/ask/notation/notation_readers.hpp"

namespace qv {

namespace {

// Whether a signed number with its degree sign follows a "=" or ":" at k.
bool degrees_follow(const NotationText& t, std::size_t k) {
    k = skip_blanks(t, k);
    if (t[k] != '=' && t[k] != ':') return false;
    k = skip_blanks(t, k + 1);
    if (t[k] == '-' || t[k] == '+') ++k;
    std::optional<DigitsRead> d = read_digits(t, k);
    return d && t[skip_blanks(t, d->end)] == kDegreeSign;
}

}  // namespace

std::optional<TypedThing> read_greek_symbol(const NotationText& t, std::size_t i) {
    const char32_t c = t[i];
    if (i > 0 && is_alnum_at(t, i - 1)) return std::nullopt;
    bool phi = c == U'\u03c6' || c == U'\u03d5';  // φ, ϕ
    bool lambda = c == U'\u03bb';                 // λ
    std::size_t k = i + 1;
    bool spelled = false;
    if (!phi && !lambda) {
        // the letters as far as they go: "phi1" is "phi" and its index
        std::string w;
        for (std::size_t j = i; j < t.size() && t[j] < 0x80 && is_letter_at(t, j) && w.size() < 7; ++j) {
            w.push_back(static_cast<char>(t[j] | 0x20));
        }
        phi = w == "phi";
        lambda = w == "lambda";
        if (!phi && !lambda) return std::nullopt;
        k = i + w.size();
        spelled = true;
    }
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
    if (spelled && !degrees_follow(t, k)) return std::nullopt;
    const std::size_t sign = skip_blanks(t, k);
    if (t[sign] != '=' && t[sign] != ':') return std::nullopt;
    // a longitude has no second or third standard parallel
    if (lambda && !suffix.empty() && suffix != "0") return std::nullopt;
    TypedThing n = typed_thing(ThingKind::Name, i, k, 0.0);
    n.named = (phi ? "lat" : "lon") + suffix;
    return n;
}

}  // namespace qv
