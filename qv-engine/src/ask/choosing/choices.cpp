// Choice inputs read from the question's words, and the collection of the
// values found into the reading's inputs and needs.
#include "qv-engine/src/ask/choosing/choices.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "qv-engine/src/ask/choosing/layout_words.hpp"
#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"
#include "qv-engine/src/ask/reader/choice_names.hpp"

namespace qv {

namespace {

std::vector<std::string> normal_words(const std::vector<std::string>& raw) {
    std::vector<std::string> out;
    out.reserve(raw.size());
    for (const std::string& w : raw) out.push_back(normalize_word(w));
    return out;
}

// Choices told apart only by a star ("gi_star" or "Gi*", and "gi"): the
// question's word followed at once by "*" or by the word "star" ("Gi*", "Gi
// star") names the starred one, the word alone the other. Nothing when the
// capability has no starred choice or the question does not use the word.
const std::string* starred_choice(const ProcedureInput& in, const std::vector<Token>& tokens) {
    for (const std::string& choice : in.choices) {
        std::string word = uni_lower(choice);
        if (word.ends_with("_star")) {
            word.resize(word.size() - 5);
        } else if (word.size() >= 2 && word.back() == '*') {
            word.pop_back();
        } else {
            continue;
        }
        const std::string* plain = nullptr;
        for (const std::string& other : in.choices) {
            if (uni_lower(other) == word) plain = &other;
        }
        bool starred = false, bare = false;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].kind != TokenKind::Word || tokens[i].lower != word) continue;
            const bool star = i + 1 < tokens.size() && ((tokens[i + 1].text == "*" && !tokens[i + 1].space_before) ||
                                                        tokens[i + 1].lower == "star");
            (star ? starred : bare) = true;
        }
        if (starred && !bare) return &choice;
        if (bare && !starred && plain) return plain;
    }
    return nullptr;
}

// Weights used as they are written, the choice "none" beside "row", go by
// other names: "unstandardised", "untransformed" or "raw" weights, "binary
// weights" or contiguity, weights "as given". Only read when no choice is named itself.
const std::string* weights_as_given(const ProcedureInput& in, const std::vector<std::string>& normal) {
    const auto none = std::find(in.choices.begin(), in.choices.end(), "none");
    if (none == in.choices.end() || std::find(in.choices.begin(), in.choices.end(), "row") == in.choices.end()) {
        return nullptr;
    }
    // "binary weights", "binary rook contiguity", "(rook, binary)"
    const auto names_weights = [](const std::string& x) {
        return x == "weight" || x == "rook" || x == "queen" || x == "contiguity" || x == "adjacency";
    };
    for (std::size_t i = 0; i < normal.size(); ++i) {
        const std::string& w = normal[i];
        const bool next_is_weight = i + 1 < normal.size() && normal[i + 1] == "weight";
        const bool beside_weights =
            (i + 1 < normal.size() && names_weights(normal[i + 1])) || (i > 0 && names_weights(normal[i - 1]));
        if (w == "unstandardized" || w == "unstandardised" || w == "untransformed" || (w == "raw" && next_is_weight) ||
            (w == "binary" && beside_weights) || (w == "as" && i + 1 < normal.size() && normal[i + 1] == "given")) {
            return &*none;
        }
    }
    return nullptr;
}

// A choice of two or more words said with a word or two between them:
// "Earth curvature and refraction" names earth_refraction.
bool says_words_close(const std::vector<std::string>& label, const std::vector<std::string>& words) {
    constexpr std::size_t kWindow = 5;
    if (label.size() < 2) return false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] != label[0]) continue;
        std::size_t next = 1;
        for (std::size_t k = i + 1; k < words.size() && k < i + kWindow && next < label.size(); ++k) {
            if (words[k] == label[next]) ++next;
        }
        if (next == label.size()) return true;
    }
    return false;
}

}  // namespace

static std::vector<const std::string*> choices_named(const ProcedureInput& in, const std::vector<std::string>& written,
                                              const std::vector<std::string>& written_normal) {
    // "W rows: 0 1 1 ..." lays out a paste; it names no choice
    const std::vector<std::string> raw = without_layout_nouns(written);
    std::vector<std::string> normal = written_normal;
    for (std::size_t i = 0; i < raw.size() && i < normal.size(); ++i) {
        if (raw[i].empty()) normal[i].clear();
    }
    std::vector<const std::string*> matched;
    for (const std::string& choice : in.choices) {
        if (says_phrase(label_words(choice), raw)) matched.push_back(&choice);
    }
    if (matched.empty()) {
        for (const std::string& choice : in.choices) {
            if (find_phrase_in_words({choice}, normal)) matched.push_back(&choice);
        }
    }
    {
        // A hemisphere written out ("56.6 seconds West", "zone 56 south")
        // names its one-letter choice; beside another letter it is a second value.
        static constexpr std::pair<std::string_view, std::string_view> kCompass[] = {
            {"north", "N"}, {"south", "S"}, {"east", "E"}, {"west", "W"}};
        for (const std::string& choice : in.choices) {
            for (const auto& [word, letter] : kCompass) {
                if (choice == letter && std::find(normal.begin(), normal.end(), word) != normal.end() &&
                    std::find(matched.begin(), matched.end(), &choice) == matched.end()) {
                    matched.push_back(&choice);
                }
            }
        }
    }
    if (matched.empty()) {
        if (const std::string* none = weights_as_given(in, normal)) matched.push_back(none);
    }
    if (matched.empty()) {
        if (const std::string* other = choice_named_otherwise(in, raw)) matched.push_back(other);
    }
    if (matched.empty()) {
        // a choice by the field's short form of it: "lon 151.2093" names the longitude
        for (const std::string& choice : in.choices) {
            const bool said = std::any_of(raw.begin(), raw.end(), [&](const std::string& w) { return long_form_of(w) == choice; });
            if (said) matched.push_back(&choice);
        }
    }
    if (matched.empty()) {
        for (const std::string& choice : in.choices) {
            if (says_words_close(label_words(choice), raw)) matched.push_back(&choice);
        }
    }
    return matched;
}

std::vector<const std::string*> choices_named(const ProcedureInput& in, const std::vector<Token>& tokens) {
    const std::vector<std::string> raw = question_words(tokens);
    return choices_named(in, raw, normal_words(raw));
}

void read_choices(ValueReaderState& s, const ReaderContext& c) {
    std::vector<const ProcedureInput*> inputs = unfilled_choice_inputs(c.procedure, s.filled);
    if (inputs.empty()) return;
    // a letter read as part of a value ("N 5812000", "33 S 151 E") is no
    // choice, nor one that labels a value: "N = 6252361 m", "E: 334786",
    // "N 6252361 m" name a northing and an easting, no hemisphere
    auto labels_value = [&](std::size_t i) {
        const Token& t = c.tokens[i];
        if (t.kind != TokenKind::Word || t.text.size() != 1 || std::string_view("NSEW").find(t.text[0]) == std::string_view::npos) {
            return false;
        }
        std::size_t k = i + 1;
        const bool marked = k < c.tokens.size() && (c.tokens[k].text == "=" || c.tokens[k].text == ":");
        if (marked) ++k;
        if (k >= c.tokens.size() || c.tokens[k].kind != TokenKind::Number) return false;
        return marked || std::fabs(c.tokens[k].value) >= 10000.0;
    };
    std::vector<Token> free_tokens;
    for (std::size_t i = 0; i < c.tokens.size(); ++i) {
        if (!s.used[i] && !labels_value(i)) free_tokens.push_back(c.tokens[i]);
    }
    std::vector<std::string> raw = question_words(free_tokens);
    std::vector<std::string> normal = normal_words(raw);
    for (const ProcedureInput* in : inputs) {
        if (const std::string* starred = starred_choice(*in, c.tokens)) {
            s.filled.insert_or_assign(in->symbol, InputValue::text(*starred));
            continue;
        }
        const std::vector<const std::string*> matched = choices_named(*in, raw, normal);
        if (matched.size() == 1) {
            s.filled.insert_or_assign(in->symbol, InputValue::text(*matched[0]));
        } else if (matched.size() > 1) {
            s.candidate.doubt.push_back("several values of " + in->symbol + " are written");
        }
    }
}

namespace {

// Words that name an ellipsoid, datum or sphere that the field's names do
// not hold, or a choice written apart ("WGS 84"): a question holding one is
// never solved on an assumed WGS84.
bool names_some_figure_of_the_earth(std::string_view w) {
    static constexpr std::string_view kPrefixes[] = {"wgs",       "grs",   "pz90",  "datum",   "sphere",
                                                     "spherical", "geoid", "hough", "fischer", "iers"};
    for (std::string_view p : kPrefixes) {
        if (w.rfind(p, 0) == 0) return true;
    }
    return false;
}

bool is_survey_datum_word(const std::string& before, const std::string& two_before) {
    static constexpr std::string_view kWords[] = {"trench", "site", "survey", "temporary", "vertical", "height",
                                                  "levelling", "leveling", "chart", "tidal", "excavation"};
    if (std::find(std::begin(kWords), std::end(kWords), before) != std::end(kWords)) return true;
    return before == "the" && (two_before == "above" || two_before == "below");
}

// "site datum", "datum point": a surveyor's reference mark on the ground,
// which names no figure of the Earth.
bool names_survey_mark(const std::vector<std::string>& words, std::size_t k) {
    if (words[k] != "datum") return false;
    if (k > 0 && words[k - 1] == "site") return true;
    static const WordSet kMarks = {"point", "peg", "mark", "marker", "pin", "station"};
    return k + 1 < words.size() && kMarks.count(words[k + 1]);
}

}  // namespace

void assume_default_ellipsoid(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* ellipsoid = nullptr;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (s.filled.count(in.symbol)) continue;
        if (in.symbol == "ellipsoid" && in.type == "choice" &&
            std::find(in.choices.begin(), in.choices.end(), "WGS84") != in.choices.end()) {
            ellipsoid = &in;
        } else if (in.required) {
            return;  // only the ellipsoid may be left to assume
        }
    }
    if (!ellipsoid) return;
    // an ellipsoid or datum of the field's names, however written ("ED-50", "Krassowsky")
    for (const FieldNameAt& f : field_names_in(c.text)) {
        if (f.row->kind == FieldKind::Ellipsoid || f.row->kind == FieldKind::Datum) return;
    }
    const std::vector<std::string> words = question_words(c.tokens);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!names_some_figure_of_the_earth(words[i])) continue;
        // a survey's own reference point ("the trench datum", "0.62 m above
        // the datum") names no figure of the Earth
        if (words[i] == "datum" && i > 0 && is_survey_datum_word(words[i - 1], i > 1 ? words[i - 2] : std::string())) {
            continue;
        }
        if (names_survey_mark(words, i)) continue;
        return;
    }
    s.filled.insert_or_assign(ellipsoid->symbol, InputValue::text("WGS84"));
    s.candidate.assumed.push_back({ellipsoid->symbol, "WGS84", std::string(kNoEllipsoidNamed)});
}

namespace {

// Whether one of the rows names a hemisphere, a compass point or an axis.
bool names_an_axis(const std::vector<WordMeaning>& meanings) {
    return std::any_of(meanings.begin(), meanings.end(), [](const WordMeaning& m) {
        const WordClass w = m.row->word_class;
        return w == WordClass::North || w == WordClass::South || w == WordClass::East || w == WordClass::West ||
               w == WordClass::Latitude || w == WordClass::Longitude;
    });
}

}  // namespace

void assume_angle_axis(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* axis = nullptr;
    const ProcedureInput* angle = nullptr;
    for (const ProcedureInput& in : c.procedure.inputs) {
        const bool open = !s.filled.count(in.symbol);
        if (in.type == "choice" && in.choices == std::vector<std::string>{"latitude", "longitude"}) {
            if (!open) return;
            axis = &in;
        } else if (open && in.required) {
            return;  // only the axis may be left to assume
        } else if (!open && in.type == "number") {
            if (angle) return;
            angle = &in;
        }
    }
    if (!axis || !angle) return;
    // a word that says or hints which of the two the angle is leaves it to the
    // question's own reading
    static const WordSet kAxisWords = {"lat", "latitude", "lon", "long", "longitude", "lng", "north", "south",
                                       "east", "west", "northing", "easting", "meridian", "parallel", "n",
                                       "s", "e", "w", "northern", "southern", "eastern", "western"};
    for (const std::string& w : question_words(c.tokens)) {
        if (kAxisWords.count(uni_lower(w)) || kAxisWords.count(normalize_word(w))) return;
    }
    // and so does one of another language's table ("8,61847° O", "östliche Länge", "Breite")
    for (const Token& t : c.tokens) {
        if (t.kind == TokenKind::Word && (names_an_axis(word_meanings(t.text, WordForm::Letter)) ||
                                          names_an_axis(word_meanings(vocabulary_lower(t.text), WordForm::Word)))) {
            return;
        }
    }
    const InputValue& value = s.filled.at(angle->symbol);
    double x = value.kind() == InputValue::Kind::Float     ? value.as_float()
               : value.kind() == InputValue::Kind::Integer ? static_cast<double>(value.as_integer())
                                                           : std::nan("");
    if (!(std::fabs(x) <= 180.0)) return;
    const bool latitude = std::fabs(x) <= 90.0;
    const std::string choice = latitude ? "latitude" : "longitude";
    s.filled.insert_or_assign(axis->symbol, InputValue::text(choice));
    s.candidate.assumed.push_back(
        {axis->symbol, choice,
         latitude ? "a latitude, since the question does not say which (as a longitude the degrees, minutes and "
                    "seconds are the same, and the letter E or W)"
                  : "a longitude, since the question does not say which and a latitude is at most 90 degrees"});
}

void collect_inputs(ValueReaderState& s, const ReaderContext& c) {
    // how often the question writes each of its words, built at the first
    // optional input left open
    std::map<std::string, std::size_t> written;
    bool question_built = false;
    // a word as often written as the inputs given their values use it ("false"
    // of a false easting read) says nothing of an optional one left at its
    // default (the false northing); written once more, it may
    std::vector<const ProcedureInput*> read;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (s.filled.count(in.symbol)) read.push_back(&in);
    }
    std::map<std::string, std::size_t> read_words;
    for (const ProcedureInput& in : c.procedure.inputs) {
        auto it = s.filled.find(in.symbol);
        if (it != s.filled.end()) {
            s.candidate.inputs.push_back(NamedInput{in.symbol, std::move(it->second)});
            s.filled.erase(it);
            continue;
        }
        if (in.required) {
            s.candidate.needs.push_back(in.symbol);
            continue;
        }
        if (in.type == "choice" || s.at_default.count(in.symbol)) continue;
        if (!question_built) {
            for (const std::string& w : normal_words(question_words(c.tokens))) ++written[w];
            for (const ProcedureInput* r : read) {
                for (const std::string& w : content_words(reader_text(*r))) ++read_words[w];
            }
            question_built = true;
        }
        for (const std::string& w : content_words(reader_text(in))) {
            if (is_dataset_word(w)) continue;
            const auto said = written.find(w);
            if (said == written.end()) continue;
            const auto used = read_words.find(w);
            if (used != read_words.end() && said->second <= used->second) continue;
            std::optional<float> weight = index_word_weight(c.index, w);
            if (!weight || !(*weight >= s.specific_word_threshold)) continue;
            s.candidate.doubt.push_back("the question mentions '" + w + "' of the optional input " + in.symbol +
                                        ", which is not read");
            break;
        }
    }
    s.filled.clear();
}

}  // namespace qv
