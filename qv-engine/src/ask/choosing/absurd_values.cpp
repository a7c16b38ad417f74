#include "qv-engine/src/ask/choosing/absurd_values.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// No map is drawn larger than 1:100; a camera is wider than a handful of pixels.
constexpr double kLargestMapScale = 100.0;
constexpr double kFewestImagePixels = 8.0;

// The head of a meaning: its words before the first that qualifies it ("of",
// "at", "in", "for", a bracket, a comma), in normal form. "total population of
// each areal unit" has the head "total population".
std::vector<std::string> meaning_head(std::string_view meaning) {
    std::vector<std::string> head;
    for (const Token& t : tokenize_text(meaning)) {
        if (t.kind != TokenKind::Word) break;
        if (t.lower == "of" || t.lower == "at" || t.lower == "in" || t.lower == "for" || t.lower == "on") break;
        head.push_back(normalize_word(t.lower));
    }
    return head;
}

std::string shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// The numbers of a value read: itself, or the items of its list (rows of a
// matrix are not looked into).
std::vector<double> numbers_of(const InputValue& v) {
    switch (v.kind()) {
        case InputValue::Kind::Float: return {v.as_float()};
        case InputValue::Kind::Integer: return {static_cast<double>(v.as_integer())};
        case InputValue::Kind::Json: {
            std::vector<double> out;
            const JsonValue& j = v.as_json();
            if (j.kind == JsonKind::Number) {
                if (std::optional<double> x = json_number_f64(j)) out.push_back(*x);
            }
            if (j.kind != JsonKind::Array) return out;
            for (const JsonValue& item : j.items) {
                if (item.kind != JsonKind::Number) continue;
                if (std::optional<double> x = json_number_f64(item)) out.push_back(*x);
            }
            return out;
        }
        case InputValue::Kind::Text: return {};
    }
    return {};
}

}  // namespace

ValueKind value_kind_of(const ProcedureInput& input) {
    const std::vector<std::string> head = meaning_head(uni_lower(input.meaning));
    if (head.empty()) return ValueKind::Other;
    // "scale denominator (1 : scale)", "scale denominator S"
    for (std::size_t k = 0; k + 1 < head.size(); ++k) {
        if (head[k] == "scale" && head[k + 1] == "denominator") return ValueKind::MapScale;
    }
    // "number of pixels across track": a count of the image's pixels
    if (head.size() == 1 && head[0] == "number") {
        const std::vector<Token> words = tokenize_text(uni_lower(input.meaning));
        if (words.size() > 2 && words[1].lower == "of" && normalize_word(words[2].lower) == "pixel") {
            return ValueKind::ImagePixels;
        }
        return ValueKind::Other;
    }
    // the head noun counts people or things: "populations", "group count"
    // (not "population densities", nor "weight ... e.g. population")
    if (head.back() == "population" || head.back() == "count") return ValueKind::WholeCount;
    return ValueKind::Other;
}

std::optional<std::string> absurd_for(ValueKind kind, double value) {
    if (!std::isfinite(value)) return std::nullopt;
    switch (kind) {
        case ValueKind::MapScale:
            if (value < kLargestMapScale) return "1:" + shown(value) + " is no map's scale";
            return std::nullopt;
        case ValueKind::WholeCount:
            if (value < 0.0 || value != std::floor(value)) return shown(value) + " is no count of whole people or things";
            return std::nullopt;
        case ValueKind::ImagePixels:
            if (value < kFewestImagePixels) return shown(value) + " pixels is no camera's image";
            return std::nullopt;
        case ValueKind::Other: return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> absurd_value_doubts(const Procedure& procedure, const std::vector<NamedInput>& inputs) {
    std::vector<std::string> doubts;
    for (const NamedInput& read : inputs) {
        const ProcedureInput* in = nullptr;
        for (const ProcedureInput& p : procedure.inputs) {
            if (p.symbol == read.name) in = &p;
        }
        if (!in) continue;
        const ValueKind kind = value_kind_of(*in);
        if (kind == ValueKind::Other) continue;
        for (double x : numbers_of(read.value)) {
            if (std::optional<std::string> why = absurd_for(kind, x)) {
                const std::string meaning = in->meaning.substr(0, in->meaning.find(" ("));
                doubts.push_back("the " + meaning + " (" + in->symbol + ") is read as " + shown(x) + ", but " + *why);
                break;
            }
        }
    }
    return doubts;
}

namespace {

// "48.215": one to three digits, no leading zero, a point and three digits,
// as thousands are grouped with points.
bool dot_grouped(std::string_view text) {
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 3 || text.size() != dot + 4 || text[0] == '0') return false;
    return std::all_of(text.begin(), text.end(), [&](char ch) { return ch == '.' || (ch >= '0' && ch <= '9'); }) &&
           text.find('.', dot + 1) == std::string_view::npos;
}

// The number tokens that wrote the list, in its order, when the question
// writes its values one after another; none otherwise.
std::vector<const Token*> written_list(const std::vector<Token>& tokens, const std::vector<double>& values) {
    std::vector<const Token*> numbers;
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Number) numbers.push_back(&t);
    }
    for (std::size_t start = 0; start + values.size() <= numbers.size(); ++start) {
        bool same = true;
        for (std::size_t k = 0; k < values.size() && same; ++k) same = numbers[start + k]->value == values[k];
        if (same) return {numbers.begin() + static_cast<std::ptrdiff_t>(start),
                          numbers.begin() + static_cast<std::ptrdiff_t>(start + values.size())};
    }
    return {};
}

// A list of counts every item of which is written as a group of thousands
// ("Musterstadt 48.215; Adorf 21.930; ..."): whole people or things, read in
// thousands; a list where any item is written otherwise settles nothing.
void read_counts_in_thousands(NamedInput& read, const std::vector<Token>& tokens) {
    if (read.value.kind() != InputValue::Kind::Json || read.value.as_json().kind != JsonKind::Array) return;
    const std::vector<double> values = numbers_of(read.value);
    if (values.size() != read.value.as_json().items.size() || values.empty()) return;
    if (std::all_of(values.begin(), values.end(), [](double x) { return x == std::floor(x); })) return;
    const std::vector<const Token*> written = written_list(tokens, values);
    if (written.empty() || !std::all_of(written.begin(), written.end(), [](const Token* t) { return dot_grouped(t->text); })) {
        return;
    }
    JsonValue thousands = json_array();
    for (const Token* t : written) {
        std::string digits = t->text;
        std::erase(digits, '.');
        json_push(thousands, json_from_f64(std::stod(digits)));
    }
    read.value = InputValue::json(std::move(thousands));
}

}  // namespace

void check_absurd_values(ValueReaderState& s, const ReaderContext& c) {
    for (NamedInput& read : s.candidate.inputs) {
        for (const ProcedureInput& in : c.procedure.inputs) {
            if (in.symbol == read.name && value_kind_of(in) == ValueKind::WholeCount) read_counts_in_thousands(read, c.tokens);
        }
    }
    for (std::string& doubt : absurd_value_doubts(c.procedure, s.candidate.inputs)) {
        s.candidate.doubt.push_back(std::move(doubt));
    }
}

}  // namespace qv
