#include "qv-engine/src/ask/reader/input_kinds.hpp"

#include <algorithm>
#include <unordered_map>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"

namespace qv {

namespace {

// The words of a text in normal form, stop words kept, in order.
std::vector<std::string> normal_phrase(std::string_view text) {
    std::vector<std::string> words = phrase_words(text);
    for (std::string& w : words) w = normalize_word(w);
    return words;
}

bool has_word(const std::vector<std::string>& words, std::string_view w) {
    return std::find(words.begin(), words.end(), w) != words.end();
}

bool has_phrase(const std::vector<std::string>& words, std::initializer_list<std::string_view> phrase) {
    std::vector<std::string> p;
    for (std::string_view w : phrase) p.emplace_back(normalize_word(w));
    return says_phrase(p, words);
}

// The words inside the first brackets of the input's first row of words:
// "latitude of the start point, lat1 (from, departure, decimal degrees)".
std::vector<std::string> bracketed_words(const ProcedureInput& in) {
    if (in.words.empty()) return {};
    const std::string& first = in.words.front();
    const std::size_t open = first.find('(');
    const std::size_t close = first.find(')', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) return {};
    return normal_phrase(first.substr(open + 1, close - open - 1));
}

// "number of pixels across track": the first plural noun of the few words
// after "number of", or the first of them; in normal form.
std::string counted_thing(std::string_view lower_meaning) {
    const std::vector<Token> tokens = tokenize_text(lower_meaning);
    for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
        if (tokens[k].lower != "number" || tokens[k + 1].lower != "of") continue;
        for (std::size_t j = k + 2; j < tokens.size() && j < k + 5 && tokens[j].kind == TokenKind::Word; ++j) {
            if (is_stop_word(tokens[j].lower)) break;
            const std::string normal = normalize_word(tokens[j].lower);
            if (normal != tokens[j].lower) return normal;
        }
        return tokens[k + 2].kind == TokenKind::Word ? normalize_word(tokens[k + 2].lower) : std::string();
    }
    return {};
}

InputRole role_of(const ProcedureInput& in, const std::vector<std::string>& meaning) {
    if (in.type != "number" && in.type != "integer" && !in.type.empty()) return InputRole::None;
    if (has_word(meaning, "observer")) return InputRole::Observer;
    if (has_word(meaning, "target")) return InputRole::Target;
    if (has_phrase(meaning, {"local", "origin"}) || has_phrase(meaning, {"of", "the", "origin"}) ||
        has_phrase(meaning, {"origin", "node"})) {
        return InputRole::Origin;
    }
    if (has_phrase(meaning, {"start", "point"}) || has_phrase(meaning, {"first", "point"})) return InputRole::From;
    if (has_phrase(meaning, {"end", "point"}) || has_phrase(meaning, {"second", "point"}) ||
        has_word(meaning, "destination")) {
        return InputRole::To;
    }
    if (has_phrase(meaning, {"of", "the", "centre"}) || has_phrase(meaning, {"projection", "centre"})) {
        return InputRole::Centre;
    }
    // the words a person uses for the end: "first latitude, lat1 (from, start or south ...)",
    // "facility, source, start or origin node"
    const std::vector<std::string> first_row = in.words.empty() ? std::vector<std::string>() : normal_phrase(uni_lower(in.words.front()));
    if (has_word(first_row, "origin")) return InputRole::Origin;
    const std::vector<std::string> said = bracketed_words(in);
    if (has_word(said, "from") || has_word(said, "start")) return InputRole::From;
    if (has_word(said, "to") || has_word(said, "end")) return InputRole::To;
    return InputRole::None;
}

InputKind make_input_kind(const ModelPack& pack, const ProcedureInput& in) {
    InputKind k;
    k.symbol = in.symbol;
    k.list = in.type == "vector" || in.type == "matrix" || in.type == "edges";
    const std::string lower_meaning = uni_lower(in.meaning);
    const std::vector<std::string> meaning = normal_phrase(lower_meaning);
    // what the input is, without the examples it gives ("weight of each point (e.g. population)")
    std::string said = lower_meaning;
    if (const std::size_t eg = said.find("e.g."); eg != std::string::npos) {
        const std::size_t close = said.find(')', eg);
        said.erase(eg, close == std::string::npos ? std::string::npos : close - eg);
    }
    std::vector<std::string> all = normal_phrase(said);
    for (const std::string& row : in.words) {
        const std::vector<std::string> more = normal_phrase(uni_lower(row));
        all.insert(all.end(), more.begin(), more.end());
    }
    k.role = role_of(in, meaning);
    k.limit = !k.list && (has_word(meaning, "maximum") || has_word(meaning, "threshold") ||
                          has_word(meaning, "cutoff") || has_word(meaning, "tolerance") ||
                          lower_meaning.find("<=") != std::string::npos);
    if (in.type == "choice" || in.type == "boolean") {
        k.kind = InputQuantity::Choice;
        return k;
    }
    if (in.type == "text") {
        k.kind = InputQuantity::Text;
        return k;
    }
    if (in.kind == "length") {
        k.kind = InputQuantity::Length;
        return k;
    }
    if (in.kind == "angle" || has_word(meaning, "degree")) {
        k.kind = InputQuantity::Angle;
        return k;
    }
    if (kind_dimension(pack, in.kind) != nullptr) {
        k.kind = InputQuantity::Dimensioned;
        return k;
    }
    // a count of people where people live: "populations of the settlements",
    // "group, minority or subgroup population"; a density of them is no count
    if (has_word(all, "population") && !has_word(all, "density")) {
        k.kind = InputQuantity::Population;
        k.counts = "person";
        return k;
    }
    if (std::string thing = counted_thing(lower_meaning); !thing.empty()) {
        k.kind = InputQuantity::Count;
        k.counts = std::move(thing);
        return k;
    }
    if (!k.list && (has_word(meaning, "node") || has_word(meaning, "row") || has_word(meaning, "column") ||
                    has_word(meaning, "zone") || has_phrase(meaning, {"day", "of", "year"}))) {
        k.kind = InputQuantity::Index;
        return k;
    }
    if (has_word(meaning, "reflectance") || lower_meaning.find("(0-1)") != std::string::npos) {
        k.kind = InputQuantity::Ratio;
        return k;
    }
    if (has_word(meaning, "price") || has_word(meaning, "cost") || has_word(meaning, "money")) {
        k.kind = InputQuantity::Money;
        return k;
    }
    return k;
}

}  // namespace

InputKind input_kind(const ModelPack& pack, const ProcedureInput& in) {
    // every pass of every reading asks for the kinds of the inputs: each is
    // made once per input's texts (and whether the pack gives its kind a
    // dimension) on each thread, and kept
    constexpr std::size_t kKeptInputs = 8192;
    thread_local std::unordered_map<std::string, InputKind> made;
    std::string key = in.symbol;
    for (const std::string* text : {&in.type, &in.kind, &in.meaning}) {
        key += '\x1f';
        key += *text;
    }
    key += kind_dimension(pack, in.kind) != nullptr ? "\x1fD" : "\x1f-";
    for (const std::string& row : in.words) {
        key += '\x1e';
        key += row;
    }
    if (const auto it = made.find(key); it != made.end()) return it->second;
    if (made.size() >= kKeptInputs) made.clear();
    return made.emplace(std::move(key), make_input_kind(pack, in)).first->second;
}

std::vector<InputKind> input_kinds(const ModelPack& pack, const Procedure& p) {
    std::vector<InputKind> out;
    out.reserve(p.inputs.size());
    for (const ProcedureInput& in : p.inputs) out.push_back(input_kind(pack, in));
    return out;
}

namespace {

// People, as a population counts them; a kind's own nouns, not an example's.
bool names_people(std::string_view w) {
    return one_of(w, {"person", "people", "resident", "inhabitant", "citizen", "soul", "dweller", "individual",
                      "population", "head", "capita"});
}

// "px" for "pixel": a short form made of the thing's first letter and
// later letters of it in order.
bool abbreviates(std::string_view short_form, std::string_view word) {
    if (short_form.size() < 2 || short_form.size() > 3 || short_form.size() >= word.size()) return false;
    if (short_form.front() != word.front()) return false;
    std::size_t at = 1;
    for (std::size_t k = 1; k < short_form.size(); ++k) {
        at = word.find(short_form[k], at);
        if (at == std::string_view::npos) return false;
        ++at;
    }
    return true;
}

}  // namespace

bool counts_inputs_thing(const InputKind& kind, std::string_view noun) {
    const std::string n = normalize_word(uni_lower(noun));
    if (n.empty()) return false;
    if (kind.kind == InputQuantity::Population && names_people(n)) return true;
    if (kind.kind != InputQuantity::Count && kind.kind != InputQuantity::Population) return false;
    if (n == kind.counts || abbreviates(n, kind.counts)) return true;
    return false;
}

std::string_view input_quantity_name(InputQuantity kind) {
    switch (kind) {
    case InputQuantity::Plain: return "number";
    case InputQuantity::Length: return "length";
    case InputQuantity::Angle: return "angle";
    case InputQuantity::Dimensioned: return "quantity";
    case InputQuantity::Count: return "count";
    case InputQuantity::Population: return "population";
    case InputQuantity::Ratio: return "ratio";
    case InputQuantity::Money: return "money";
    case InputQuantity::Index: return "index";
    case InputQuantity::Text: return "text";
    case InputQuantity::Choice: return "choice";
    }
    return "number";
}

}  // namespace qv
