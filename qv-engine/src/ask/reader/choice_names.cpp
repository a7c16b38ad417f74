#include "qv-engine/src/ask/reader/choice_names.hpp"

#include <algorithm>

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

}  // namespace

const std::string* choice_named_otherwise(const ProcedureInput& in, const std::vector<std::string>& words) {
    const std::string* named = nullptr;
    for (const OtherName& o : kOtherNames) {
        if (!has_choice(in, o.choice) || !says_phrase(label_words(o.name), words)) continue;
        const auto choice = std::find(in.choices.begin(), in.choices.end(), o.choice);
        if (named && *named != *choice) return nullptr;
        named = &*choice;
    }
    return named;
}

bool in_other_choice_name(const Procedure& p, std::string_view normal_word) {
    for (const ProcedureInput& in : p.inputs) {
        for (const OtherName& o : kOtherNames) {
            if (!has_choice(in, o.choice)) continue;
            for (const std::string& w : label_words(o.name)) {
                if (normalize_word(w) == normal_word) return true;
            }
        }
    }
    return false;
}

}  // namespace qv
