/*
 * Tells from word order alone whether a question asks for a noun that its closing "in" belongs to:
 * question word first, verb of place third or later.
 */
#include "qv-engine/src/ask/notation/stranded_in.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace qv {

namespace {

bool says_where(std::string_view w) {
    static constexpr std::string_view kVerbs[] = {"is", "are", "was", "were", "does", "do", "did", "lie",
                                                  "lies", "fall", "falls", "sit", "sits"};
    return std::find(std::begin(kVerbs), std::end(kVerbs), w) != std::end(kVerbs);
}

}  // namespace

bool ends_with_stranded_in(const std::vector<std::string>& words) {
    // A verb in second place leaves no asked noun: "what is 3" stops here.
    if (words.size() < 3 || (words[0] != "what" && words[0] != "which") || says_where(words[1])) return false;
    return std::any_of(words.begin() + 2, words.end(), [](const std::string& w) { return says_where(w); });
}

}  // namespace qv
