// A projection parameter named in another language ("falso este", "paralelos
// estándar", "latitude de origem"), written in the reader's form as the
// English name the capabilities read. The names are rows of the language
// tables; this reader only finds them.
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

std::optional<TypedThing> read_parameter_name(const NotationText& t, std::size_t i) {
    if (!is_letter_at(t, i) || (i > 0 && is_alnum_at(t, i - 1))) return std::nullopt;
    constexpr std::size_t kLongestName = 40;
    std::string text;
    std::vector<std::size_t> ends;  // the bytes of text after each character
    for (std::size_t k = i; k < t.size() && k < i + kLongestName; ++k) {
        utf8_append(text, t[k]);
        ends.push_back(text.size());
    }
    const std::optional<ParameterName> name = parameter_name_opening(text);
    if (!name) return std::nullopt;
    std::size_t end = i;
    while (end - i < ends.size() && ends[end - i] <= name->length) ++end;
    TypedThing n = typed_thing(ThingKind::Name, i, end, 0.0);
    n.named = std::string(name->english);
    n.as_read = false;
    return n;
}

}  // namespace qv
