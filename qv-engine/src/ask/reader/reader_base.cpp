#include "qv-engine/src/ask/reader/reader_base.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace qv {

std::optional<float> index_word_weight(const AskIndex& index, std::string_view word) {
    auto it = index.word_weights.find(word);
    if (it == index.word_weights.end()) return std::nullopt;
    return it->second;
}

bool index_has_input_symbol(const AskIndex& index, std::string_view symbol) {
    return index.input_symbols.find(symbol) != index.input_symbols.end();
}

const std::vector<std::string>* index_signature_keys(const AskIndex& index, const InputSignature& signature) {
    auto it = index.capabilities_by_signature.find(signature);
    return it == index.capabilities_by_signature.end() ? nullptr : &it->second;
}

std::string lower_text(std::string_view text) {
    bool ascii = true;
    for (unsigned char c : text) {
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    }
    std::string out(text);
    if (ascii) {
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    }
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    u.toLower(icu::Locale::getRoot());
    out.clear();
    u.toUTF8String(out);
    return out;
}

std::size_t code_point_count(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

std::u32string code_points(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    int32_t i = 0;
    const int32_t n = static_cast<int32_t>(text.size());
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    while (i < n) {
        UChar32 c;
        U8_NEXT(s, i, n, c);
        out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return out;
}

bool is_uppercase_char(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z';
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE);
}

std::string without_apostrophes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\'') out.push_back(c);
    }
    return out;
}

std::vector<std::string> split_text(std::string_view text, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string replace_byte(std::string_view text, char from, char to) {
    std::string out(text);
    for (char& c : out) {
        if (c == from) c = to;
    }
    return out;
}

const Dimension* kind_dimension(const ModelPack& pack, std::string_view kind) {
    const QuantityKind* k = find_kind(pack, kind);
    if (!k || is_dimensionless(k->dim)) return nullptr;
    return &k->dim;
}

}  // namespace qv
