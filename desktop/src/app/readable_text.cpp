#include "desktop/src/app/readable_text.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "desktop/src/app/compute.hpp"
#include "desktop/src/app/data.hpp"
#include "desktop/src/app/search.hpp"
#include "qv-engine/src/engine/domain_model.hpp"
#include "qv-engine/src/text/people_text.hpp"
#include "qv-engine/src/text/symbol_text.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

namespace {

bool is_key_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// "a=1, h='2 m', e='WGS84'" as "a = 1, h = 2 m, e = WGS84".
std::string call_arguments(std::string_view args) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const char c = args[i];
        if (c == '\'') {
            quoted = !quoted;
        } else if (c == '=' && !quoted) {
            out += " = ";
        } else {
            out += c;
        }
    }
    return out;
}

// The name of the capability `key`, or nothing when no capability has it.
std::optional<std::string> capability_name(std::string_view key) {
    if (!capability_form(key)) return std::nullopt;
    SearchHit hit = make_search_hit(models()[0].id, key, "", 0.0f, "");
    if (hit.name.empty() || hit.name == key) return std::nullopt;
    return hit.name;
}

// Every choice of every capability written as a code (words joined by "_").
const std::set<std::string, std::less<>>& choice_codes() {
    static const std::set<std::string, std::less<>> codes = [] {
        std::set<std::string, std::less<>> out;
        for (const qv::Procedure& p : models()[0].accessor().pack.procedures)
            for (const qv::ProcedureInput& in : p.inputs)
                for (const std::string& c : in.choices)
                    if (c.find('_') != std::string::npos) out.insert(c);
        return out;
    }();
    return codes;
}

}  // namespace

std::string choice_text(std::string_view choice) { return qv::choice_words(choice); }

std::string unit_text(std::string_view unit) { return qv::unit_text(unit); }

std::string symbol_text(std::string_view symbol) { return qv::symbol_text(symbol); }

namespace {

// A lowered subscript letter or digit ("ᵢ" as "i"), or 0.
char lowered_subscript(char32_t c) {
    if (c >= U'\u2080' && c <= U'\u2089') return static_cast<char>('0' + (c - U'\u2080'));
    switch (c) {
    case U'\u1d62': return 'i';
    case U'\u2c7c': return 'j';
    case U'\u2096': return 'k';
    case U'\u2099': return 'n';
    case U'\u2090': return 'a';
    case U'\u2093': return 'x';
    default: return 0;
    }
}

bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// `text` with each whole word `word` followed by `mark`.
std::string marked_words(std::string_view text, std::string_view word, std::string_view mark) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t hit = text.find(word, at);
        if (hit == std::string_view::npos) break;
        const std::size_t end = hit + word.size();
        const bool whole = (hit == 0 || !word_char(text[hit - 1])) && (end == text.size() || !word_char(text[end]));
        out.append(text.substr(at, end - at));
        if (whole && text.substr(end, mark.size()) != mark) out.append(mark);
        at = end;
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace

OutputName output_name(std::string_view symbol, std::string_view meaning, const std::vector<InputField>& inputs) {
    OutputName name{symbol_text(symbol), std::string(meaning)};
    // The symbol in plain letters ("Gi" of "Gᵢ") and its letters before a subscript ("G").
    std::string plain, base;
    bool in_subscript = false;
    for (std::size_t at = 0; at < name.symbol.size();) {
        const std::size_t start = at;
        const char32_t c = qv::utf8_next(name.symbol, at);
        if (const char low = lowered_subscript(c)) {
            plain += low;
            in_subscript = true;
            continue;
        }
        plain.append(name.symbol, start, at - start);
        if (!in_subscript) base.append(name.symbol, start, at - start);
    }
    if (plain.empty()) return name;
    for (const InputField& input : inputs) {
        if (input.choices.empty()) continue;
        std::string_view value = trim_white(input.value.empty() ? input.example_value : input.value);
        if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (std::find(input.choices.begin(), input.choices.end(), value) == input.choices.end()) continue;
        // The chosen statistic's name: its letters, then a mark ("Gi" and "*").
        const std::string chosen = choice_text(value);
        std::size_t letters = chosen.size();
        while (letters > 0 && !word_char(chosen[letters - 1]) && chosen[letters - 1] != ' ') --letters;
        const std::string_view mark = std::string_view(chosen).substr(letters);
        if (mark.empty() || chosen.substr(0, letters) != plain) continue;
        name.symbol += mark;
        name.meaning = marked_words(name.meaning, plain, mark);
        if (!base.empty() && base != plain) name.meaning = marked_words(name.meaning, base, mark);
        return name;
    }
    return name;
}

namespace {

std::string symbol_words(std::string_view symbol) {
    std::string written = symbol_text(symbol);
    if (written.empty()) written = std::string(symbol);
    for (char& c : written)
        if (c == '_') c = ' ';
    return written;
}

// The meaning less a remark in brackets at its end (one whose brackets
// close there); a meaning that is all remark stays whole.
std::string without_closing_remark(std::string_view meaning) {
    meaning = trim_white(meaning);
    if (!meaning.ends_with(')')) return std::string(meaning);
    int depth = 0;
    for (std::size_t i = meaning.size(); i-- > 0;) {
        depth += meaning[i] == ')' ? 1 : meaning[i] == '(' ? -1 : 0;
        if (depth != 0) continue;
        std::string_view head = trim_white(meaning.substr(0, i));
        return head.empty() ? std::string(meaning) : std::string(head);
    }
    return std::string(meaning);
}

const InputField* form_input(const CapabilityForm& form, std::string_view symbol) {
    for (const InputField& input : form.inputs)
        if (input.symbol == symbol) return &input;
    return nullptr;
}

bool number_char(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

}  // namespace

namespace {

// The meaning without the choices' codes it names in brackets ("row-standardize
// the weights (row) or use them as given (none)": the words say them) and
// without what follows its first comma outside brackets (the details of a
// shape: "3 x 3 elevations in metres, row 0 to the north").
std::string name_of_meaning(std::string_view meaning, const std::vector<std::string>& choices) {
    std::string out;
    int depth = 0;
    for (std::size_t i = 0; i < meaning.size(); ++i) {
        const char c = meaning[i];
        if (c == '(' && depth == 0) {
            const std::size_t close = meaning.find(')', i);
            if (close != std::string_view::npos) {
                const std::string_view inner = trim_white(meaning.substr(i + 1, close - i - 1));
                if (std::find(choices.begin(), choices.end(), inner) != choices.end()) {
                    while (!out.empty() && out.back() == ' ') out.pop_back();
                    i = close;
                    continue;
                }
            }
        }
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (c == ',' && depth == 0) break;
        out += c;
    }
    return without_closing_remark(out);
}

}  // namespace

std::string input_name(const InputField& input) {
    if (!trim_white(input.meaning).empty()) {
        std::string name = name_of_meaning(input.meaning, input.choices);
        // "none, or the drop d^2 ...": a meaning that opens with one of its
        // choices names a choice, not the input.
        const bool a_choice = std::find(input.choices.begin(), input.choices.end(), trim_white(name)) != input.choices.end();
        if (!trim_white(name).empty() && !a_choice) return readable_text(name);
    }
    return symbol_words(input.symbol);
}

std::string input_name(std::string_view key, std::string_view symbol) {
    if (std::optional<CapabilityForm> form = capability_form(key))
        if (const InputField* input = form_input(*form, symbol)) return input_name(*input);
    return symbol_words(symbol);
}

std::string written_value_text(std::string_view value) {
    const std::string_view trimmed = trim_white(value);
    if (!trimmed.starts_with("[") && trimmed.find(',') == std::string_view::npos) return trim_point_zero(trimmed);
    // A list: each of its numbers as written, its brackets and commas kept.
    std::string out;
    std::size_t i = 0;
    while (i < value.size()) {
        if (!number_char(value[i]) || (i > 0 && std::isalpha(static_cast<unsigned char>(value[i - 1])))) {
            out += value[i++];
            continue;
        }
        std::size_t end = i;
        while (end < value.size() && number_char(value[end])) ++end;
        out += trim_point_zero(value.substr(i, end - i));
        i = end;
    }
    return out;
}

std::string named_value_text(std::string_view name, std::string_view value, std::string_view unit) {
    std::string out = std::string(name) + " = " + written_value_text(value);
    if (!trim_white(unit).empty() && unit != "1") out += " " + unit_text(trim_white(unit));
    return out;
}

std::string example_inputs_text(const CapabilityForm& form) {
    std::string out;
    for (const InputField& input : form.inputs) {
        if (form.target && input.symbol == *form.target) continue;
        if (trim_white(input.value).empty()) continue;
        const bool unit_free = input.si_unit.empty() || input.si_unit == "1";
        if (!out.empty()) out += ", ";
        out += named_value_text(input_name(input), input.value, unit_free ? "" : input.unit);
    }
    return out;
}

namespace {

std::size_t key_word_end(std::string_view text, std::size_t at) {
    while (at < text.size() && is_key_char(text[at])) ++at;
    return at;
}

// At `at`, a list of the form's input symbols as an engine message writes
// it ("lon0, lat_ts", "cell_size (cell size)", "a (its meaning), b"): where
// the list ends and the inputs' names; nothing when a word of it is no input.
std::optional<std::pair<std::size_t, std::string>> symbol_list(std::string_view text, std::size_t at,
                                                             const CapabilityForm& form) {
    std::string names;
    std::size_t i = at;
    while (true) {
        const std::size_t end = key_word_end(text, i);
        if (end == i) return std::nullopt;
        const InputField* input = form_input(form, text.substr(i, end - i));
        if (input == nullptr) return std::nullopt;
        if (!names.empty()) names += ", ";
        names += input_name(*input);
        i = end;
        // A meaning in brackets after a symbol (or after the list) is said by the name.
        if (text.substr(i).starts_with(" (")) {
            int depth = 0;
            std::size_t j = i + 1;
            for (; j < text.size(); ++j) {
                depth += text[j] == '(' ? 1 : text[j] == ')' ? -1 : 0;
                if (depth == 0) break;
            }
            if (j == text.size()) return std::nullopt;
            i = j + 1;
        }
        if (!text.substr(i).starts_with(", ") || key_word_end(text, i + 2) == i + 2) break;
        // The next item must be an input too, else the list ended before it.
        const std::size_t next_end = key_word_end(text, i + 2);
        if (form_input(form, text.substr(i + 2, next_end - i - 2)) == nullptr) break;
        i += 2;
    }
    return std::pair<std::size_t, std::string>(i, std::move(names));
}

// The reader's doubts as a person says them: "the asked quantity is the
// input h" as "the question asks for the height above the ellipsoid, an
// input here"; "the asked 'doe' is not a word of this capability" as "“doe”
// is not a word this calculation knows".
std::string doubts_in_words(std::string text, const CapabilityForm& form) {
    constexpr std::string_view kAskedInput = "the asked quantity is the input ";
    for (std::size_t at = text.find(kAskedInput); at != std::string::npos; at = text.find(kAskedInput, at + 1)) {
        const std::size_t start = at + kAskedInput.size(), end = key_word_end(text, start);
        const InputField* input = form_input(form, std::string_view(text).substr(start, end - start));
        if (input == nullptr) continue;
        text.replace(at, end - at, "the question asks for the " + input_name(*input) + ", an input here");
    }
    constexpr std::string_view kAsked = "the asked '", kNoWord = "' is not a word of this capability";
    for (std::size_t at = text.find(kAsked); at != std::string::npos; at = text.find(kAsked, at + 1)) {
        const std::size_t start = at + kAsked.size(), close = text.find(kNoWord, start);
        if (close == std::string::npos || text.find('\'', start) != close) continue;
        const std::string word = text.substr(start, close - start);
        text.replace(at, close + kNoWord.size() - at, "\u201c" + word + "\u201d is not a word this calculation knows");
    }
    constexpr std::string_view kSymbol = "the asked quantity is written as the symbol '";
    for (std::size_t at = text.find(kSymbol); at != std::string::npos; at = text.find(kSymbol, at + 1)) {
        const std::size_t start = at + kSymbol.size(), close = text.find('\'', start);
        if (close == std::string::npos) continue;
        const std::string word = text.substr(start, close - start);
        text.replace(at, close + 1 - at, "the question asks for \u201c" + word + "\u201d, a symbol, not a name");
    }
    // "lat must be a finite number": the input by its name.
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (is_key_char(text[i]) && (i == 0 || !is_key_char(text[i - 1]))) {
            const std::size_t end = key_word_end(text, i);
            const InputField* input = form_input(form, std::string_view(text).substr(i, end - i));
            if (input != nullptr && std::string_view(text).substr(end).starts_with(" must ")) {
                std::string name = input_name(*input);
                // At a sentence's start the name starts it.
                const std::size_t before = text.find_last_not_of(' ', i == 0 ? 0 : i - 1);
                if ((i == 0 || (before != std::string::npos && text[before] == '.')) && !name.empty() &&
                    name[0] >= 'a' && name[0] <= 'z')
                    name[0] = static_cast<char>(name[0] - 32);
                out += name;
                i = end;
                continue;
            }
            out.append(text, i, end - i);
            i = end;
            continue;
        }
        out += text[i++];
    }
    return out;
}

}  // namespace

std::string readable_message(std::string_view message, std::string_view key) {
    std::optional<CapabilityForm> form = capability_form(key);
    if (!form) return readable_text(message);
    std::string out;
    std::size_t i = 0;
    while (i < message.size()) {
        std::size_t lead = 0;
        if (message.substr(i).starts_with("needs: ")) lead = 7;
        else if (message.substr(i).starts_with("needs ")) lead = 6;
        if (lead != 0 && (i == 0 || !is_key_char(message[i - 1]))) {
            if (auto list = symbol_list(message, i + lead, *form)) {
                out += message.substr(i, lead);
                out += list->second;
                i = list->first;
                continue;
            }
        }
        out += message[i++];
    }
    // Its example ("Example: window = …, cell_size = 10 m") by the names too.
    return doubts_in_words(question_in_words(readable_text(out), key), *form);
}

namespace {

// The question with each input set by its symbol ("map_distance = 4.2 cm")
// named instead.
std::string names_in_words(std::string_view question, const CapabilityForm& form) {
    std::string out;
    std::size_t i = 0;
    while (i < question.size()) {
        if (is_key_char(question[i]) && (i == 0 || !is_key_char(question[i - 1]))) {
            const std::size_t end = key_word_end(question, i);
            const InputField* input = form_input(form, question.substr(i, end - i));
            if (input != nullptr && question.substr(end).starts_with(" = ")) {
                out += input_name(*input);
                i = end;
                continue;
            }
            out += question.substr(i, end - i);
            i = end;
            continue;
        }
        out += question[i++];
    }
    return out;
}

// The choices of the form's inputs written as codes ("statistic gi_star")
// by their words ("statistic Gi*").
std::string choices_in_words(std::string_view question, const CapabilityForm& form) {
    std::string out;
    std::size_t i = 0;
    while (i < question.size()) {
        if (is_key_char(question[i]) && (i == 0 || !is_key_char(question[i - 1]))) {
            const std::size_t end = key_word_end(question, i);
            const std::string_view word = question.substr(i, end - i);
            bool choice = false;
            for (const InputField& input : form.inputs)
                choice = choice || std::find(input.choices.begin(), input.choices.end(), word) != input.choices.end();
            out += choice ? choice_text(word) : std::string(word);
            i = end;
            continue;
        }
        out += question[i++];
    }
    return out;
}

}  // namespace

bool written_in_words(std::string_view question, std::string_view key) {
    std::optional<CapabilityForm> form = capability_form(key);
    if (!form) return true;
    if (names_in_words(question, *form) != question) return false;
    for (std::size_t i = 0; i < question.size();) {
        if (!is_key_char(question[i])) {
            ++i;
            continue;
        }
        const std::size_t end = key_word_end(question, i);
        const std::string_view word = question.substr(i, end - i);
        const bool coded = word.find_first_of("_0123456789") != std::string_view::npos &&
                           !std::isdigit(static_cast<unsigned char>(word.front()));
        if (coded && form_input(*form, word) != nullptr) return false;
        i = end;
    }
    return true;
}

std::string question_in_words(std::string_view question, std::string_view key) {
    std::optional<CapabilityForm> form = capability_form(key);
    if (!form) return std::string(question);
    return choices_in_words(names_in_words(question, *form), *form);
}

namespace {

// At `at` (a "["), a list of numbers as code writes it ("[4.0,60.0,6.0]"):
// where it ends and its numbers as written ("4, 60, 6").
std::optional<std::pair<std::size_t, std::string>> number_list(std::string_view text, std::size_t at) {
    const std::size_t close = text.find(']', at);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view inner = text.substr(at + 1, close - at - 1);
    if (inner.find(',') == std::string_view::npos) return std::nullopt;
    std::string out;
    std::size_t start = 0;
    while (start <= inner.size()) {
        std::size_t comma = inner.find(',', start);
        if (comma == std::string_view::npos) comma = inner.size();
        const std::string_view item = trim_white(inner.substr(start, comma - start));
        if (item.empty() || !std::all_of(item.begin(), item.end(), number_char) ||
            !std::isdigit(static_cast<unsigned char>(item.back())))
            return std::nullopt;
        if (!out.empty()) out += ", ";
        out += trim_point_zero(item);
        start = comma + 1;
    }
    return std::pair<std::size_t, std::string>(close + 1, std::move(out));
}

}  // namespace

std::string value_row_name(std::string_view written_symbol, std::string_view meaning) {
    // Words have a run of three small letters; a formula ("2.5 (NIR - R)/(NIR + 6R - 7.5B + 1)") has none.
    std::size_t run = 0, longest = 0;
    for (char c : meaning) {
        run = (c >= 'a' && c <= 'z') ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    if (trim_white(meaning).empty()) return std::string(written_symbol);
    if (longest >= 3 || trim_white(written_symbol).empty() || meaning == written_symbol) return std::string(meaning);
    return std::string(written_symbol) + " = " + std::string(meaning);
}

std::string readable_text(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    int depth = 0;  // of brackets: a row of a matrix stays as it is
    while (i < text.size()) {
        if (text[i] == '[' && depth == 0 && (i + 1 >= text.size() || text[i + 1] != '[')) {
            if (auto list = number_list(text, i)) {
                out += list->second;
                i = list->first;
                continue;
            }
        }
        if (text.substr(i).starts_with("solve('")) {
            const std::size_t key_end = text.find('\'', i + 7);
            const std::size_t close = key_end == std::string_view::npos ? key_end : text.find(')', key_end);
            if (close != std::string_view::npos) {
                std::string_view rest = text.substr(key_end + 1, close - key_end - 1);
                if (rest.starts_with(",")) rest.remove_prefix(1);
                while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
                out += call_arguments(rest);
                i = close + 1;
                continue;
            }
        }
        if (is_key_char(text[i]) && (i == 0 || !is_key_char(text[i - 1]))) {
            std::size_t end = i;
            while (end < text.size() && is_key_char(text[end])) ++end;
            const std::string_view word = text.substr(i, end - i);
            if (word.find('_') != std::string_view::npos) {
                if (std::optional<std::string> name = capability_name(word)) {
                    out += *name;
                    i = end;
                    continue;
                }
                if (choice_codes().count(word)) {
                    out += choice_text(word);
                    i = end;
                    continue;
                }
            }
            out += word;
            i = end;
            continue;
        }
        depth += text[i] == '[' ? 1 : text[i] == ']' && depth > 0 ? -1 : 0;
        out += text[i++];
    }
    return qv::raised_unit_powers(qv::formula_text(out));
}

}  // namespace desk
