#include "qv-engine/src/ask/reader/choice_names.hpp"

#include <algorithm>
#include <utility>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

struct OtherName {
    std::string_view choice;
    std::string_view name;
};

// Names of map projections as textbooks and GIS packages write them, and
// the datums that fix an ellipsoid.
constexpr OtherName kOtherNames[] = {
    {"equirectangular", "plate carree"},
    {"equirectangular", "plate carrée"},
    {"equirectangular", "equidistant cylindrical"},
    {"equirectangular", "simple cylindrical"},
    {"cylindrical_equal_area", "lambert cylindrical"},
    {"cylindrical_equal_area", "equal area cylindrical"},
    {"sinusoidal", "sanson flamsteed"},
    {"mollweide", "homolographic"},
    {"mollweide", "homalographic"},
    // datums whose ellipsoid is GRS80 by definition
    {"GRS80", "nad83"},
    {"GRS80", "etrs89"},
    {"GRS80", "gda94"},
    {"GRS80", "gda2020"},
    {"GRS80", "rgf93"},
};

bool has_choice(const ProcedureInput& in, std::string_view choice) {
    return std::find(in.choices.begin(), in.choices.end(), choice) != in.choices.end();
}

// The table's names as words, split and normalised once: the word checks
// ask of every capability about every word of the question.
struct OtherNameWords {
    std::string_view choice;
    std::vector<std::string> words;   // as label_words gives them
    std::vector<std::string> normal;  // each in its normal form
};

const std::vector<OtherNameWords>& other_name_words() {
    static const std::vector<OtherNameWords> table = [] {
        std::vector<OtherNameWords> out;
        for (const OtherName& o : kOtherNames) {
            OtherNameWords n{o.choice, label_words(o.name), {}};
            for (const std::string& w : n.words) n.normal.push_back(normalize_word(w));
            out.push_back(std::move(n));
        }
        return out;
    }();
    return table;
}

}  // namespace

const std::string* choice_named_otherwise(const ProcedureInput& in, const std::vector<std::string>& words) {
    const std::string* named = nullptr;
    for (const OtherNameWords& o : other_name_words()) {
        if (!has_choice(in, o.choice) || !says_phrase(o.words, words)) continue;
        const auto choice = std::find(in.choices.begin(), in.choices.end(), o.choice);
        if (named && *named != *choice) return nullptr;
        named = &*choice;
    }
    return named;
}

bool in_other_choice_name(const Procedure& p, std::string_view normal_word) {
    for (const OtherNameWords& o : other_name_words()) {
        if (std::find(o.normal.begin(), o.normal.end(), normal_word) == o.normal.end()) continue;
        const auto offers = [&](const ProcedureInput& in) { return has_choice(in, o.choice); };
        if (std::any_of(p.inputs.begin(), p.inputs.end(), offers)) return true;
    }
    return false;
}

}  // namespace qv
