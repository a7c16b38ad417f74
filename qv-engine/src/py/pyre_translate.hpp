// Translation of the runtime's pattern dialect into the syntax of the PCRE2
// engine. Only the constructs whose meaning differs are rewritten:
//   \Z       end of text only            -> \z
//   $        end, or before a final \n   -> (?:\z|(?=\n\z))
//   []...]   leading ] is a literal      -> [\]...]
//   [a[]     [ inside a class is literal -> [a\[]
//   {,n}     omitted minimum             -> {0,n}
//   { }      braces that are not a repetition are literals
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
