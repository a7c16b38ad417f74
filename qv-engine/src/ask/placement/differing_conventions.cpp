#include "qv-engine/src/ask/placement/differing_conventions.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

namespace {

struct DifferingConvention {
    std::string_view key;
    std::array<std::string_view, 4> phrases;  // word runs that ask for the other computation
    std::string_view doubt;
};

constexpr DifferingConvention kDiffering[] = {
    {"geo_local_morans_i",
     {"population standard deviation", "population sd", "population variance", "population standard deviations"},
     "the question standardises by the population standard deviation; this local Moran's I is scaled by n - 1"},
};

bool says_phrase_at(const std::vector<Token>& tokens, std::size_t at, const std::vector<Token>& phrase) {
    if (at + phrase.size() > tokens.size()) return false;
    for (std::size_t k = 0; k < phrase.size(); ++k) {
        if (tokens[at + k].lower != phrase[k].lower) return false;
    }
    return true;
}

}  // namespace

void doubt_differing_conventions(ValueReaderState& s, const ReaderContext& c) {
    for (const DifferingConvention& d : kDiffering) {
        if (d.key != c.procedure.key) continue;
        for (std::string_view text : d.phrases) {
            if (text.empty()) continue;
            const std::vector<Token> phrase = tokenize_text(text);
            for (std::size_t at = 0; at < c.tokens.size(); ++at) {
                if (!says_phrase_at(c.tokens, at, phrase)) continue;
                s.candidate.doubt.emplace_back(d.doubt);
                return;
            }
        }
    }
}

}  // namespace qv
