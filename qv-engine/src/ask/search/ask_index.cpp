/*
 * Turns a pack into the index that searches run on, and computes the pack's fingerprint. Each
 * relation and procedure becomes a capability whose texts are split into word fields, each field
 * with a factor. build_ask_index then derives the rest from those capabilities and the pack:
 * postings, word weights, vocabulary, forms, input symbols, name words and signatures. The order
 * of these steps matters, since postings refer to capabilities by position and name weights read
 * the word weights.
 */
#include "qv-engine/src/ask/search/ask_index.hpp"

#include <algorithm>
#include <cmath>

#include "qv-engine/src/ask/forms/form_entry.hpp"
#include "qv-engine/src/ask/search/siphash.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// The edit distance of the search looks at the first 40 characters of a word.
constexpr std::size_t kMaxEditChars = 40;

std::string blanks_for_underscores(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

void add_word_field(IndexedCapability& capability, float factor, const std::vector<std::string>& sources) {
    WordField field;
    field.factor = factor;
    for (const std::string& text : sources) {
        for (std::string& word : content_words(text)) field.words.insert(std::move(word));
    }
    capability.fields.push_back(std::move(field));
}

// The snippet sources, their content words (one list per text) and the first
// text of each word.
std::vector<std::vector<std::string>> set_texts(IndexedCapability& capability, std::vector<std::string> texts) {
    capability.texts = std::move(texts);
    std::vector<std::vector<std::string>> words;
    for (std::uint32_t k = 0; k < capability.texts.size(); ++k) {
        words.push_back(content_words(capability.texts[k]));
        for (const std::string& w : words.back()) capability.first_text.try_emplace(w, k);
    }
    return words;
}

// A field of the words of texts[first, last).
void add_text_field(IndexedCapability& capability, float factor, const std::vector<std::vector<std::string>>& words,
                    std::size_t first, std::size_t last) {
    WordField field;
    field.factor = factor;
    for (std::size_t k = first; k < last; ++k) field.words.insert(words[k].begin(), words[k].end());
    capability.fields.push_back(std::move(field));
}

IndexedCapability index_relation(const Relation& r) {
    IndexedCapability c;
    c.key = r.key;
    c.name = r.name;
    c.kind = "formula";
    c.topic = r.family.empty() ? "formulas" : blanks_for_underscores(r.family);
    add_word_field(c, kNameFactor, {r.name});
    add_word_field(c, kKeyFactor, {blanks_for_underscores(r.key)});
    // Takes the family itself, not c.topic, so the fallback "formulas" never becomes a searchable
    // word.
    add_word_field(c, kTopicFactor, {blanks_for_underscores(r.family)});
    std::vector<std::string> symbols;
    for (const RelationSymbol& s : r.symbols) symbols.push_back(s.desc + " " + blanks_for_underscores(s.kind));
    add_word_field(c, kMeaningsFactor, symbols);
    std::vector<std::string> texts = r.examples;
    texts.push_back(r.equation);
    const auto words = set_texts(c, std::move(texts));
    // The range stops before the equation, which was pushed last: with 3 examples, texts 0 to 2
    // form the field and text 3 is the equation. Its words still enter first_text, but no field
    // and so no postings.
    add_text_field(c, kExamplesFactor, words, 0, r.examples.size());
    add_word_field(c, kMethodFactor, r.assumptions);
    c.description = r.equation;
    return c;
}

IndexedCapability index_procedure(const Procedure& p) {
    IndexedCapability c;
    c.key = p.key;
    c.name = p.name;
    c.kind = "procedure";
    c.topic = p.topic.empty() ? "other" : blanks_for_underscores(p.topic);
    add_word_field(c, kNameFactor, {p.name});
    add_word_field(c, kKeyFactor, {blanks_for_underscores(p.key)});
    add_word_field(c, kKeywordsFactor, p.keywords);
    for (const std::string& k : p.keywords) {
        std::vector<std::string> phrase = phrase_words(k);
        // A one-word keyword is already covered by the keywords field; only longer ones need their
        // word order kept.
        if (phrase.size() >= 2) c.keyword_phrases.push_back(std::move(phrase));
    }
    add_word_field(c, kTopicFactor, {blanks_for_underscores(p.topic)});
    std::vector<std::string> meanings;
    for (const ProcedureInput& in : p.inputs) meanings.push_back(reader_text(in));
    for (const ProcedureOutput& out : p.outputs) meanings.push_back(reader_text(out));
    add_word_field(c, kMeaningsFactor, meanings);
    std::vector<std::string> texts = p.templates;
    texts.insert(texts.end(), p.questions.begin(), p.questions.end());
    texts.push_back(p.method);
    const auto words = set_texts(c, std::move(texts));
    // The method is always the last text, so size() - 1 cannot wrap and splits the two fields: 2
    // templates and 3 questions give texts 0 to 4 to the examples and text 5 to the method.
    add_text_field(c, kExamplesFactor, words, 0, c.texts.size() - 1);
    add_text_field(c, kMethodFactor, words, c.texts.size() - 1, c.texts.size());
    c.description = p.method;
    return c;
}

// Counts decoded characters, not bytes, so the limit never cuts a multi-byte character in half.
std::u32string first_chars(std::string_view word, std::size_t limit) {
    std::u32string out;
    for (std::size_t pos = 0; pos < word.size() && out.size() < limit;) out.push_back(utf8_next(word, pos));
    return out;
}

// Fixes the byte order whatever the host's: 258 is written as 02 01 followed by six zero bytes.
void append_le64(std::string& out, std::uint64_t n) {
    for (int k = 0; k < 8; ++k) out.push_back(static_cast<char>((n >> (8 * k)) & 0xFF));
}

// The byte 0xFF does not occur in UTF-8, so it marks where a text ends: "ab", "c" and "a", "bc"
// give different streams.
void append_text(std::string& out, std::string_view text) {
    out.append(text);
    out.push_back(static_cast<char>(0xFF));
}

}  // namespace

InputSignature input_signature(const std::vector<ProcedureInput>& inputs, bool required_only) {
    InputSignature signature;
    for (const ProcedureInput& in : inputs) {
        if (required_only && !in.required) continue;
        signature.emplace_back(in.type.empty() ? "number" : in.type, in.kind);
    }
    // Sorting makes the signature independent of declared order; repeated pairs stay, so two
    // lengths differ from one.
    std::stable_sort(signature.begin(), signature.end());
    return signature;
}

// Hashes one stream of names, keys and counts in pack order, so reordering procedures with
// different keys changes the stream. Templates, inputs and forms enter by count alone.
std::uint64_t pack_fingerprint(const ModelPack& pack) {
    std::string stream;
    append_text(stream, pack.model);
    append_text(stream, pack.version);
    append_le64(stream, pack.forms.size());
    for (const Relation& r : pack.relations) append_text(stream, r.key);
    for (const Procedure& p : pack.procedures) {
        append_text(stream, p.key);
        append_text(stream, p.name);
        append_le64(stream, p.templates.size());
        append_le64(stream, p.inputs.size());
    }
    return siphash13(0, 0, stream);
}

float word_weight(const AskIndex& index, std::string_view word) {
    auto it = index.word_weights.find(word);
    // A word outside the index weighs nothing, so callers can add up weights without checking for
    // it first.
    return it == index.word_weights.end() ? 0.0f : it->second;
}

// Relations come first, then procedures, so with 3 relations the first procedure stands at
// position 3. That position is the number stored in the postings and must not shift once they are
// made.
AskIndex build_ask_index(const ModelPack& pack) {
    AskIndex index;
    index.capabilities.reserve(pack.relations.size() + pack.procedures.size());
    for (const Relation& r : pack.relations) index.capabilities.push_back(index_relation(r));
    for (const Procedure& p : pack.procedures) index.capabilities.push_back(index_procedure(p));
    for (IndexedCapability& c : index.capabilities) {
        c.key_lower = uni_lower(c.key);
        c.name_lower = uni_lower(c.name);
    }

    // Document frequency: a word counts once per capability, whatever its fields.
    TextMap<std::uint32_t> df;
    for (std::uint32_t c = 0; c < index.capabilities.size(); ++c) {
        // Merging the fields first gives each word one posting per capability: a word found in
        // fields of factor 3 and 1 is posted once, with 3. Capabilities are visited in ascending
        // position, so each posting list is in that order too.
        TextMap<float> best;  // word -> largest factor of this capability's fields that hold it
        for (const WordField& field : index.capabilities[c].fields) {
            for (const std::string& word : field.words) {
                auto [it, fresh] = best.try_emplace(word, field.factor);
                if (!fresh) it->second = std::max(it->second, field.factor);
            }
        }
        for (const auto& [word, factor] : best) {
            ++df[word];
            index.postings[word].push_back(WordPosting{c, factor});
        }
    }

    const float n = static_cast<float>(std::max<std::size_t>(index.capabilities.size(), 1));
    index.vocabulary.reserve(df.size());
    for (const auto& [word, count] : df) {
        // Rarer words weigh more: with 100 capabilities, a word in one of them gets ln(101), about
        // 4.62, and a word in all of them ln(2), about 0.69. The added 1 keeps the weight of a
        // word used everywhere above zero.
        index.word_weights.emplace(word, std::log(n / static_cast<float>(count) + 1.0f));
        index.vocabulary.push_back(word);
    }
    std::sort(index.vocabulary.begin(), index.vocabulary.end());
    index.vocabulary_chars.reserve(index.vocabulary.size());
    // Runs after the sort because entry i here must hold the characters of vocabulary[i].
    for (const std::string& word : index.vocabulary) index.vocabulary_chars.push_back(first_chars(word, kMaxEditChars));

    for (const JsonValue& form : pack.forms) {
        // A form that yields no entry is skipped, so positions in index.forms can differ from
        // those in pack.forms.
        if (std::optional<FormIndexEntry> entry = read_form_entry(pack, form)) index.forms.push_back(std::move(*entry));
    }

    for (const Relation& r : pack.relations) {
        // Every symbol of a relation is taken, while a procedure gives only its inputs, not its
        // outputs. Lowering the case makes "D" and "d" the same symbol here.
        for (const RelationSymbol& s : r.symbols) index.input_symbols.insert(uni_lower(s.name));
    }
    for (const Procedure& p : pack.procedures) {
        for (const ProcedureInput& in : p.inputs) index.input_symbols.insert(uni_lower(in.symbol));
    }

    index.name_words.reserve(index.capabilities.size());
    for (const IndexedCapability& c : index.capabilities) {
        NameWords nw;
        nw.words = content_words(c.name);
        std::sort(nw.words.begin(), nw.words.end());
        // A word repeated in a name must count once in total_weight; unique drops only neighbours,
        // hence the sort before it.
        nw.words.erase(std::unique(nw.words.begin(), nw.words.end()), nw.words.end());
        for (const std::string& word : nw.words) nw.total_weight += word_weight(index, word);
        index.name_words.push_back(std::move(nw));
    }

    for (const Procedure& p : pack.procedures) {
        index.capabilities_by_signature[input_signature(p.inputs, true)].push_back(p.key);
        InputSignature all = input_signature(p.inputs, false);
        // The marker keeps full signatures apart from required-only ones. Without it, a procedure
        // whose inputs are all required would be listed twice under one key. It is appended after
        // sorting, so a look-up by full signature has to add it last as well.
        all.emplace_back("*", "all");
        index.capabilities_by_signature[all].push_back(p.key);
    }
    return index;
}

}  // namespace qv
