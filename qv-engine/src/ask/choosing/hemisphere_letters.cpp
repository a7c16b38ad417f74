#include "qv-engine/src/ask/choosing/hemisphere_letters.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/reader/input_kinds.hpp"

namespace qv {

namespace {

// The numbers of a value placed: itself, or the items of its list.
void numbers_in(const JsonValue& j, std::vector<double>& out) {
    if (j.kind == JsonKind::Number) {
        if (std::optional<double> x = json_number_f64(j)) out.push_back(*x);
    } else if (j.kind == JsonKind::Array) {
        for (const JsonValue& item : j.items) numbers_in(item, out);
    }
}

std::vector<double> numbers_of(const InputValue& v) {
    std::vector<double> out;
    switch (v.kind()) {
        case InputValue::Kind::Float: out.push_back(v.as_float()); break;
        case InputValue::Kind::Integer: out.push_back(static_cast<double>(v.as_integer())); break;
        case InputValue::Kind::Json: numbers_in(v.as_json(), out); break;
        case InputValue::Kind::Text: break;
    }
    return out;
}

bool is_hemisphere_letter(const Token& t) {
    return t.kind == TokenKind::Word && (t.text == "N" || t.text == "S" || t.text == "E" || t.text == "W");
}

// A hemisphere or compass point of another language's table ("O", "Süd",
// "L", "ZB"): the angle readers take it after a number only where a degree
// sign or the question's language says it is one.
bool is_other_language_hemisphere(const Token& t) {
    if (t.kind != TokenKind::Word) return false;
    const bool capitals = t.text.size() <= 2 && std::all_of(t.text.begin(), t.text.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
    const WordForm form = capitals ? WordForm::Letter : WordForm::Word;
    const std::vector<WordMeaning> meanings = word_meanings(t.text, form);
    const bool english = std::any_of(meanings.begin(), meanings.end(), [](const WordMeaning& m) { return m.language == Language::English; });
    return !english && std::any_of(meanings.begin(), meanings.end(), [](const WordMeaning& m) {
        const WordClass w = m.row->word_class;
        return w == WordClass::North || w == WordClass::South || w == WordClass::East || w == WordClass::West;
    });
}

}  // namespace

void check_unread_hemisphere_letters(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    // the magnitudes placed in inputs of latitude and longitude (angles)
    std::vector<double> angles;
    const std::vector<InputKind> kinds = input_kinds(c.pack, c.procedure);
    for (const NamedInput& read : s.candidate.inputs) {
        for (std::size_t i = 0; i < kinds.size() && i < c.procedure.inputs.size(); ++i) {
            if (c.procedure.inputs[i].symbol != read.name || kinds[i].kind != InputQuantity::Angle) continue;
            for (double x : numbers_of(read.value)) angles.push_back(std::fabs(x));
        }
    }
    if (angles.empty()) return;
    // "2,3522 O": a hemisphere of another language after the number, left
    // unread, would leave the point in the hemisphere of the bare number;
    // after a number left unplaced it says why
    for (std::size_t k = 0; k + 1 < t.size() && k + 1 < s.used.size(); ++k) {
        if (t[k].kind != TokenKind::Number || s.pasted[k]) continue;
        const double magnitude = std::fabs(t[k].value);
        const bool placed = s.used[k].use == TokenUse::Input &&
                            std::any_of(angles.begin(), angles.end(), [&](double a) { return a == magnitude; });
        if (!placed && s.used[k]) continue;
        const Token& word = t[k + 1];
        if (!is_other_language_hemisphere(word) || s.used[k + 1] || s.pasted[k + 1]) continue;
        const std::string meanings = disagreeing_meanings(word.text, WordForm::Letter);
        s.candidate.doubt.push_back("'" + t[k].text + " " + word.text + "' writes '" + word.text + "'" +
                                    (meanings.empty() ? std::string() : ", which is " + meanings + ",") +
                                    " after a number without its degree sign, and no other word of the question "
                                    "says its language: write the hemisphere in English (N, S, E, W) or the sign");
        return;
    }
    for (std::size_t k = 1; k < t.size() && k < s.used.size(); ++k) {
        if (t[k].kind != TokenKind::Number || s.used[k].use != TokenUse::Input || s.pasted[k]) continue;
        const double magnitude = std::fabs(t[k].value);
        if (std::none_of(angles.begin(), angles.end(), [&](double a) { return a == magnitude; })) continue;
        // "S 33", "S33", "S-33", "S -33" (the sign a token of its own or the number's)
        std::size_t letter = k - 1;
        bool signed_too = t[k].text.starts_with("-") || t[k].text.starts_with("+");
        if ((t[letter].text == "-" || t[letter].text == "+") && letter > 0) {
            signed_too = true;
            --letter;
        }
        if (!is_hemisphere_letter(t[letter]) || s.used[letter] || s.pasted[letter]) continue;
        // "N 40", "E 151": the letter says what the bare number says already
        const bool turns = t[letter].text == "S" || t[letter].text == "W";
        if (!turns && !signed_too) continue;
        std::string written;
        for (std::size_t j = letter; j <= k; ++j) written += (j > letter && t[j].space_before ? " " : "") + t[j].text;
        s.candidate.doubt.push_back("'" + written + "' writes the hemisphere letter before the number, which this "
                                    "reader does not read there: write the letter after it or the sign alone");
        return;
    }
}

}  // namespace qv
