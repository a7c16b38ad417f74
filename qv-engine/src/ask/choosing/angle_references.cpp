#include "qv-engine/src/ask/choosing/angle_references.hpp"

#include <algorithm>

namespace qv {

namespace {

bool is_compass_point(std::string_view w) {
    return one_of(w, {"north", "south", "east", "west", "n", "s", "e", "w", "northward", "southward", "eastward",
                      "westward"});
}

// The words naming an input measured from north ("azimuth", "bearing",
// "heading" of "initial azimuth, az, bearing, ... clockwise from north"),
// its base's own words left out; empty for an input that is not.
WordSet direction_words(const ProcedureInput& in) {
    WordSet words;
    const std::string meaning = uni_lower(in.meaning);
    if (in.type != "number" || meaning.find("from north") == std::string::npos) return words;
    for (const std::string& w : content_words(reader_text(in))) {
        if (!is_compass_point(w) && !one_of(w, {"clockwise", "decimal", "degree", "true"})) words.insert(w);
    }
    return words;
}

struct Segment {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The question's phrases: apart at commas, semicolons and sentence marks
// outside brackets ("azimuth 30 (astronomical, from south)" is one).
std::vector<Segment> phrases_of(const std::vector<Token>& tokens) {
    std::vector<Segment> out;
    std::size_t begin = 0;
    int depth = 0;
    for (std::size_t i = 0; i <= tokens.size(); ++i) {
        if (i < tokens.size()) {
            const std::string& t = tokens[i].text;
            if (tokens[i].kind == TokenKind::Symbol && (t == "(" || t == "[")) ++depth;
            if (tokens[i].kind == TokenKind::Symbol && (t == ")" || t == "]") && depth > 0) --depth;
            const bool splits = tokens[i].kind == TokenKind::Symbol && depth == 0 &&
                                (t == "," || t == ";" || is_sentence_mark(tokens[i]));
            if (!splits) continue;
        }
        if (i > begin) out.push_back({begin, i});
        begin = i + 1;
    }
    return out;
}

// The base a phrase measures its direction from, when it is not north:
// "from south", "from the y axis", "relative to the ship's heading"; empty
// when it says none or says north.
std::string other_base(const std::vector<Token>& tokens, const Segment& seg) {
    for (std::size_t i = seg.begin; i < seg.end; ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        std::size_t k = i + 1;
        bool relative = false;
        if (tokens[i].lower == "relative" || tokens[i].lower == "respect") {
            if (k >= seg.end || tokens[k].lower != "to") continue;
            relative = true;
            ++k;
        } else if (tokens[i].lower != "from") {
            continue;
        }
        while (k < seg.end && one_of(tokens[k].lower, {"the", "a", "true", "geographic"})) ++k;
        if (k >= seg.end || tokens[k].kind != TokenKind::Word) continue;
        const std::string w = normalize_word(tokens[k].lower);
        if (w == "north" || w == "n") return {};
        const bool axis = k + 1 < seg.end && one_of(normalize_word(tokens[k + 1].lower), {"axis"});
        if (!is_compass_point(w) && !axis && !relative) continue;
        std::string said;
        for (std::size_t j = i; j < seg.end && j <= k + 2; ++j) {
            if (tokens[j].kind == TokenKind::Symbol && j > k) break;
            if (j > i && tokens[j].space_before) said += ' ';
            said += tokens[j].text;
        }
        return said;
    }
    return {};
}

}  // namespace

void check_angle_references(ValueReaderState& s, const ReaderContext& c) {
    WordSet words;
    for (const ProcedureInput& in : c.procedure.inputs) {
        for (const std::string& w : direction_words(in)) words.insert(w);
    }
    if (words.empty()) return;
    for (const Segment& seg : phrases_of(c.tokens)) {
        bool names_direction = false, number = false;
        for (std::size_t i = seg.begin; i < seg.end; ++i) {
            if (c.tokens[i].kind == TokenKind::Number) number = true;
            if (c.tokens[i].kind == TokenKind::Word && words.count(normalize_word(c.tokens[i].lower))) names_direction = true;
        }
        if (!names_direction || !number) continue;
        const std::string base = other_base(c.tokens, seg);
        if (base.empty()) continue;
        s.candidate.doubt.push_back("the direction is measured '" + base +
                                    "', and this capability takes it clockwise from true north");
        return;
    }
}

}  // namespace qv
