#include "qv-engine/src/ask/choosing/reference_codes.hpp"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

namespace {

// Codes of one system written otherwise: the Web Mercator's older codes.
std::string canonical_code(const std::string& code) {
    if (code == "900913" || code == "3785" || code == "3587" || code == "102100" || code == "102113") return "3857";
    return code;
}

// The codes written after "EPSG" or "SRID", with or without a colon.
std::vector<std::string> codes_named(const std::vector<Token>& tokens) {
    std::vector<std::string> codes;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].lower != "epsg" && tokens[i].lower != "srid") continue;
        std::size_t k = i + 1;
        if (tokens[k].text == ":" && k + 1 < tokens.size()) ++k;
        const Token& t = tokens[k];
        if (t.kind != TokenKind::Number || !(t.value >= 1000.0) || t.value != std::floor(t.value) || t.value > 999999.0) {
            continue;
        }
        codes.push_back(canonical_code(std::to_string(static_cast<long long>(t.value))));
    }
    return codes;
}

}  // namespace

std::vector<std::string> reference_codes_in(const std::vector<Token>& tokens) { return codes_named(tokens); }

void check_reference_codes(ValueReaderState& s, const ReaderContext& c) {
    std::set<std::string> own;
    for (const std::string& code : codes_named(tokenize_text(c.procedure.name))) own.insert(code);
    if (own.empty()) return;
    for (const std::string& code : codes_named(c.tokens)) {
        if (code == "4326" || own.count(code)) continue;
        s.candidate.doubt.push_back("the question names EPSG:" + code + ", which this capability does not compute");
        return;
    }
}

}  // namespace qv
