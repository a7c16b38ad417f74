#include "qv-engine/src/ask/notation/language_words.hpp"

#include <array>

#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

using enum WordClass;
constexpr WordForm kLetter = WordForm::Letter;

// ---- English -----------------------------------------------------------------
constexpr VocabularyRow kEnglish[] = {
    {"north", North},        {"south", South},        {"east", East},          {"west", West},
    {"N", North, kLetter},   {"S", South, kLetter},   {"E", East, kLetter},    {"W", West, kLetter},
    {"latitude", Latitude},  {"longitude", Longitude},  {"zone", Zone},
    // the counts of Indian English: "3.2 lakh", "1.5 crore"
    {"lakh", Lakh},          {"lakhs", Lakh},           {"crore", Crore},        {"crores", Crore},
};

// ---- German ------------------------------------------------------------------
// "48° 51' nördlicher Breite", "2° 21' östlicher Länge", "33,87° Süd, 151,21° O"
constexpr VocabularyRow kGerman[] = {
    {"nord", North},         {"süd", South},          {"sued", South},         {"ost", East},
    {"west", West},          {"nördlich", North},     {"nördliche", North},    {"nördlicher", North},
    {"südlich", South},      {"südliche", South},     {"südlicher", South},    {"östlich", East},
    {"östliche", East},      {"östlicher", East},     {"westlich", West},      {"westliche", West},
    {"westlicher", West},    {"N", North, kLetter},   {"S", South, kLetter},   {"O", East, kLetter},
    {"W", West, kLetter},    {"breite", Latitude},    {"breitengrad", Latitude}, {"länge", Longitude},
    {"laenge", Longitude},   {"längengrad", Longitude}, {"zone", Zone},
};

// ---- French ------------------------------------------------------------------
constexpr VocabularyRow kFrench[] = {
    {"nord", North},         {"sud", South},          {"est", East},           {"ouest", West},
    {"N", North, kLetter},   {"S", South, kLetter},   {"E", East, kLetter},    {"O", West, kLetter},
    {"latitude", Latitude},  {"longitude", Longitude},  {"fuseau", Zone},        {"zone", Zone},
};

// ---- Spanish -----------------------------------------------------------------
constexpr VocabularyRow kSpanish[] = {
    {"norte", North},        {"sur", South},          {"este", East},          {"oeste", West},
    {"N", North, kLetter},   {"S", South, kLetter},   {"E", East, kLetter},    {"O", West, kLetter},
    {"latitud", Latitude},   {"longitud", Longitude},   {"huso", Zone},          {"zona", Zone},
};

// ---- Portuguese --------------------------------------------------------------
constexpr VocabularyRow kPortuguese[] = {
    {"norte", North},        {"sul", South},          {"leste", East},         {"este", East},
    {"oeste", West},         {"N", North, kLetter},   {"S", South, kLetter},   {"L", East, kLetter},
    {"E", East, kLetter},    {"O", West, kLetter},    {"latitude", Latitude},  {"longitude", Longitude},
    {"fuso", Zone},          {"zona", Zone},
};

// ---- Italian -----------------------------------------------------------------
constexpr VocabularyRow kItalian[] = {
    {"nord", North},         {"sud", South},          {"est", East},           {"ovest", West},
    {"N", North, kLetter},   {"S", South, kLetter},   {"E", East, kLetter},    {"O", West, kLetter},
    {"latitudine", Latitude}, {"longitudine", Longitude}, {"fuso", Zone},        {"zona", Zone},
};

// ---- Dutch -------------------------------------------------------------------
// "52° 22' NB, 4° 54' OL": noorderbreedte and oosterlengte by their initials
constexpr VocabularyRow kDutch[] = {
    {"noord", North},        {"zuid", South},         {"oost", East},          {"west", West},
    {"noorderbreedte", North, WordForm::Word, Latitude},  {"zuiderbreedte", South, WordForm::Word, Latitude},
    {"oosterlengte", East, WordForm::Word, Longitude},    {"westerlengte", West, WordForm::Word, Longitude},
    {"N", North, kLetter},   {"Z", South, kLetter},   {"O", East, kLetter},    {"W", West, kLetter},
    {"NB", North, kLetter, Latitude}, {"ZB", South, kLetter, Latitude},
    {"OL", East, kLetter, Longitude}, {"WL", West, kLetter, Longitude},
    {"breedte", Latitude},   {"lengte", Longitude},   {"breedtegraad", Latitude}, {"lengtegraad", Longitude},
    {"zone", Zone},
};

constexpr std::array<LanguageVocabulary, kLanguageCount> kVocabularies = {{
    {Language::English, "English", kEnglish},
    {Language::German, "German", kGerman},
    {Language::French, "French", kFrench},
    {Language::Spanish, "Spanish", kSpanish},
    {Language::Portuguese, "Portuguese", kPortuguese},
    {Language::Italian, "Italian", kItalian},
    {Language::Dutch, "Dutch", kDutch},
}};

bool is_direction(WordClass c) { return c == North || c == South || c == East || c == West; }

std::string_view class_name(WordClass c) {
    switch (c) {
    case North: return "north";
    case South: return "south";
    case East: return "east";
    case West: return "west";
    case Latitude: return "latitude";
    case Longitude: return "longitude";
    case Zone: return "zone";
    case Lakh: return "lakh";
    case Crore: return "crore";
    }
    return {};
}

}  // namespace

std::span<const LanguageVocabulary> language_vocabularies() { return kVocabularies; }

std::string_view language_name(Language l) { return kVocabularies[static_cast<std::size_t>(l)].name; }

std::string vocabulary_lower(std::string_view word) {
    std::string out;
    std::size_t i = 0;
    while (i < word.size()) {
        const std::size_t before = i;
        char32_t c = utf8_next(word, i);
        if (i == before) break;
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        // the Latin-1 capitals À to Þ, the multiplication sign aside
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) c += 0x20;
        utf8_append(out, c);
    }
    return out;
}

std::vector<WordMeaning> word_meanings(std::string_view word, WordForm form, LanguageSet among) {
    std::vector<WordMeaning> out;
    if (word.empty()) return out;
    const std::string lower = form == WordForm::Word ? vocabulary_lower(word) : std::string(word);
    for (const LanguageVocabulary& v : kVocabularies) {
        if ((among & language_bit(v.language)) == 0) continue;
        for (const VocabularyRow& row : v.rows) {
            if (row.form == form && row.spelling == lower) out.push_back({v.language, &row});
        }
    }
    return out;
}

LanguageSet settled_languages(std::string_view text) {
    LanguageSet settled = kAllLanguages;
    bool any = false;
    std::size_t i = 0;
    while (i < text.size()) {
        // the next run of letters
        std::string word;
        std::size_t k = i;
        while (k < text.size()) {
            std::size_t next = k;
            const char32_t c = utf8_next(text, next);
            if (next == k) {
                ++k;
                break;
            }
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
            if (!letter) {
                k = next;
                if (!word.empty()) break;
                continue;
            }
            utf8_append(word, c);
            k = next;
        }
        i = k;
        if (word.empty()) continue;
        LanguageSet of = 0;
        bool english = false;
        for (const WordMeaning& m : word_meanings(word, WordForm::Word)) {
            of |= language_bit(m.language);
            english = english || m.language == Language::English;
        }
        if (of == 0 || english) continue;
        settled &= of;
        any = true;
    }
    return any ? settled : LanguageSet{0};
}

std::optional<WordClass> direction_of(std::string_view word, WordForm form, LanguageSet among) {
    std::optional<WordClass> found;
    for (const WordMeaning& m : word_meanings(word, form, among)) {
        if (!is_direction(m.row->word_class)) continue;
        if (found && *found != m.row->word_class) return std::nullopt;
        found = m.row->word_class;
    }
    return found;
}

std::string disagreeing_meanings(std::string_view word, WordForm form, LanguageSet among) {
    // the languages of each point, in the order of the points
    std::string out;
    std::size_t points = 0;
    for (WordClass c : {North, South, East, West}) {
        std::vector<std::string_view> names;
        for (const WordMeaning& m : word_meanings(word, form, among)) {
            if (m.row->word_class == c) names.push_back(language_name(m.language));
        }
        if (names.empty()) continue;
        ++points;
        if (!out.empty()) out += ", ";
        out += std::string(class_name(c)) + " in ";
        for (std::size_t n = 0; n < names.size(); ++n) {
            if (n > 0) out += n + 1 == names.size() ? " and " : ", ";
            out += names[n];
        }
    }
    return points > 1 ? out : std::string();
}

std::optional<WordClass> other_language_direction(std::string_view word) {
    if (!word_meanings(word, WordForm::Word, language_bit(Language::English)).empty()) return std::nullopt;
    return direction_of(word, WordForm::Word);
}

double number_group_value(std::string_view word) {
    for (const WordMeaning& m : word_meanings(word, WordForm::Word)) {
        if (m.row->word_class == Lakh) return 1e5;
        if (m.row->word_class == Crore) return 1e7;
    }
    return 0.0;
}

bool is_zone_word(std::string_view word) {
    for (const WordMeaning& m : word_meanings(word, WordForm::Word)) {
        if (m.row->word_class == Zone) return true;
    }
    return false;
}

double azimuth_of_point(WordClass direction) {
    switch (direction) {
    case East: return 90.0;
    case South: return 180.0;
    case West: return 270.0;
    default: return 0.0;
    }
}

WordClass axis_of(WordClass direction) { return direction == North || direction == South ? Latitude : Longitude; }

}  // namespace qv
