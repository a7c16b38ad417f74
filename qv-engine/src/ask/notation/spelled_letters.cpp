/*
 * Rejoins words spelled out letter by letter in one pass over the bytes, left to right. At each
 * letter that stands alone it gathers the longest run with one kind of gap and asks the caller's
 * `known` about the lower-cased word. A known word is written out without its gaps; otherwise a
 * single byte is copied and the scan goes on.
 */
#include "qv-engine/src/ask/notation/spelled_letters.hpp"

#include <cctype>

namespace qv {

namespace {

bool is_ascii_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool is_ascii_alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool is_spelling_gap(char c) { return c == ' ' || c == '.' || c == '-'; }

}  // namespace

std::string joined_spelled_words(std::string_view text, const std::function<bool(std::string_view)>& known) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // a letter standing alone: nothing of a word or number before it
        const bool alone_before = i == 0 || !(is_ascii_alnum(text[i - 1]) || static_cast<unsigned char>(text[i - 1]) >= 0x80);
        if (!alone_before || !is_ascii_letter(text[i])) {
            out += text[i++];
            continue;
        }
        std::string word;
        std::size_t k = i, end = i;
        char gap = 0;
        while (k < text.size() && is_ascii_letter(text[k])) {
            // A byte of 0x80 or more belongs to a non-ASCII character and counts as part of a
            // word.
            const bool alone_after = k + 1 == text.size() || !(is_ascii_alnum(text[k + 1]) || static_cast<unsigned char>(text[k + 1]) >= 0x80);
            if (!alone_after) break;
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
            end = k + 1;
            // one gap of one kind throughout: "d m s", "D.M.S"
            if (k + 2 < text.size() && is_spelling_gap(text[k + 1]) && (gap == 0 || text[k + 1] == gap) &&
                is_ascii_letter(text[k + 2])) {
                gap = text[k + 1];
                k += 2;
                continue;
            }
            break;
        }
        // "D.M.S." comes out as "DMS.", with its case kept and the last dot left in place.
        if (word.size() >= 3 && known(word)) {
            for (std::size_t j = i; j < end; ++j) {
                if (!is_spelling_gap(text[j])) out += text[j];
            }
            i = end;
            continue;
        }
        // Stepping one byte, not the whole run, lets a later letter start its own try: in "a d m
        // s", "dms" is still found when "adms" is unknown.
        out += text[i++];
    }
    return out;
}

}  // namespace qv
