// Translation of the runtime's pattern dialect into the syntax of the PCRE2
// engine. Only the constructs whose meaning differs are rewritten:
//   \Z       end of text only            -> \z
//   []...]   leading ] is a literal      -> [\]...]
//   [a[]     [ inside a class is literal -> [a\[]
//   {,n}     omitted minimum             -> {0,n}
//   { }      braces that are not a repetition are literals
// "$" is left to the engine: PCRE2's "$" already means the end or just before
// a final line feed, and under (?m) it also matches before every line feed,
// which a rewrite into (?:\z|(?=\n\z)) would lose.
#pragma once

#include <string>
#include <string_view>

namespace qv {

struct RegexTranslation {
    std::string pattern;  // the engine's pattern, when `error` is empty
    std::string error;    // the message of a pattern that cannot be translated
};

RegexTranslation translate_regex(std::string_view pattern);

}  // namespace qv
