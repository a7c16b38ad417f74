/*
 * Look-ups and small text helpers for reading questions. The index look-ups report a missing entry
 * as an empty optional, false or null and leave the index unchanged. The text helpers build new
 * strings and leave their input alone. The two dimension tests both go through kind_dimension, so
 * they share its rule on which kinds count.
 */
#include "qv-engine/src/ask/reader/reader_base.hpp"

#include <algorithm>

namespace qv {

std::optional<float> index_word_weight(const AskIndex& index, std::string_view word) {
    auto it = index.word_weights.find(word);
    if (it == index.word_weights.end()) return std::nullopt;
    // A stored weight of 0 still comes back as a value, distinct from a missing word.
    return it->second;
}

bool index_has_input_symbol(const AskIndex& index, std::string_view symbol) {
    return index.input_symbols.find(symbol) != index.input_symbols.end();
}

const std::vector<std::string>* index_signature_keys(const AskIndex& index, const InputSignature& signature) {
    auto it = index.capabilities_by_signature.find(signature);
    // Points into the index itself, so the result must not outlive it.
    return it == index.capabilities_by_signature.end() ? nullptr : &it->second;
}

std::u32string code_points(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    // utf8_next moves `at` forward; the loop has no step of its own.
    for (std::size_t at = 0; at < text.size();) out.push_back(utf8_next(text, at));
    return out;
}

std::string without_apostrophes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // An ASCII byte never occurs inside a multi-byte UTF-8 character, so comparing bytes is
        // enough; a curly apostrophe stays.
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
            // The tail is added even when empty: "a--b" split at '-' gives "a", "", "b", and empty
            // text gives one empty piece.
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
    // An unknown kind and a dimensionless one both give null, so callers can't tell them apart.
    if (!k || is_dimensionless(k->dim)) return nullptr;
    return &k->dim;
}

bool takes_dimension(const Procedure& p, const ModelPack& pack, const Dimension& dim) {
    return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) {
        const Dimension* d = kind_dimension(pack, in.kind);
        // With null ruled out first, a dimensionless `dim` matches no input.
        return d && dimension_eq(*d, dim);
    });
}

bool gives_dimension(const Procedure& p, const ModelPack& pack, const Dimension& dim) {
    return std::any_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& out) {
        const Dimension* d = kind_dimension(pack, out.kind);
        return d && dimension_eq(*d, dim);
    });
}

}  // namespace qv
