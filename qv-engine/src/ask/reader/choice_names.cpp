/*
 * Matches the words of a question against other names for projections and datums, and gives back
 * the choice they stand for. Both public functions scan one table, built from the field names on
 * first use and kept for the rest of the run. One settles which choice of an input is meant, the
 * other only tells whether a single word belongs to such a name.
 */
#include "qv-engine/src/ask/reader/choice_names.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

bool has_choice(const ProcedureInput& in, std::string_view choice) {
    return std::find(in.choices.begin(), in.choices.end(), choice) != in.choices.end();
}

// The other names of a choice, from the field's names: a projection's other
// spellings ("plate carrée" for the equirectangular choice), and a datum by
// the one word it is written as ("NAD83", "ETRS89"), naming its ellipsoid.
struct OtherNameWords {
    // A view, not a copy: the text it points to must outlive the static table.
    std::string_view choice;
    std::vector<std::string> words;   // as label_words gives them
    std::vector<std::string> normal;  // each in its normal form
};

// "nad 83" as the one word "nad83"; empty when the name keeps a blank.
std::string as_one_word(std::string_view name) {
    std::string out;
    for (std::size_t k = 0; k < name.size(); ++k) {
        if (name[k] != ' ') {
            out.push_back(name[k]);
            continue;
        }
        // Only a blank between a letter and a digit is dropped, so a doubled, leading or trailing
        // blank also gives the empty result. The casts keep the bytes of accented letters in the
        // range isalpha and isdigit accept.
        const bool letter_digit = k > 0 && k + 1 < name.size() && std::isalpha(static_cast<unsigned char>(name[k - 1])) &&
                                  std::isdigit(static_cast<unsigned char>(name[k + 1]));
        if (!letter_digit) return {};
    }
    return out;
}

// The choice as people write it: "cylindrical equal area" of "cylindrical_equal_area".
std::string choice_as_written(std::string_view choice) {
    std::string out;
    for (char ch : choice) out.push_back(ch == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    return out;
}

const std::vector<OtherNameWords>& other_name_words() {
    static const std::vector<OtherNameWords> table = [] {
        std::vector<OtherNameWords> out;
        auto add = [&](std::string_view choice, std::string_view name) {
            OtherNameWords n{choice, label_words(name), {}};
            for (const std::string& w : n.words) n.normal.push_back(normalize_word(w));
            out.push_back(std::move(n));
        };
        for (const FieldName& f : field_names()) {
            const std::string_view choice = f.kind == FieldKind::Projection ? choice_of(f, "projection")
                                                                            : choice_of(f, "ellipsoid");
            if (choice.empty()) continue;
            std::string_view names = f.names;
            while (!names.empty()) {
                // Names are split at each bar: "a|b" gives "a", then "b", and the last one empties
                // the view, which ends the loop.
                const std::size_t bar = names.find('|');
                const std::string_view name = names.substr(0, bar);
                names = bar == std::string_view::npos ? std::string_view{} : names.substr(bar + 1);
                if (name == choice_as_written(choice)) continue;
                if (f.kind == FieldKind::Projection) {
                    add(choice, name);
                } else if (f.kind == FieldKind::Datum) {
                    if (const std::string word = as_one_word(name); !word.empty()) add(choice, word);
                }
            }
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
        // Values are compared, not table rows, so two datums on one ellipsoid agree, while names
        // of two different choices give null.
        if (named && *named != *choice) return nullptr;
        // Points into the input's own choices, so the result is valid only while those stay
        // unchanged.
        named = &*choice;
    }
    return named;
}

bool in_other_choice_name(const Procedure& p, std::string_view normal_word) {
    for (const OtherNameWords& o : other_name_words()) {
        // Compared exactly, so the caller must normalize the word first.
        if (std::find(o.normal.begin(), o.normal.end(), normal_word) == o.normal.end()) continue;
        const auto offers = [&](const ProcedureInput& in) { return has_choice(in, o.choice); };
        // When no input offers this choice the scan goes on, as another name may share the word.
        if (std::any_of(p.inputs.begin(), p.inputs.end(), offers)) return true;
    }
    return false;
}

}  // namespace qv
