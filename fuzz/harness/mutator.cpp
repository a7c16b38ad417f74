/*
 * Makes new inputs by applying a few random edits to an existing one. mutate() copies the input
 * and passes the copy through edit() one to four times, so that later edits work on the result of
 * earlier ones, then cuts it to the size limit. Each choice is drawn from the caller's Random, so
 * the result depends on its state and on the order of the draws; adding or reordering a draw
 * changes the inputs a seed number gives.
 */
#include "fuzz/harness/mutator.hpp"

#include <algorithm>

namespace qv_fuzz {

std::uint64_t Random::next() {
    // The mixing below is not fed back into the state, which moves by a fixed step each call.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// With n = 0 nothing is drawn and the state stays where it was.
std::size_t Random::below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }

const std::vector<std::string_view>& insertion_pieces() {
    // The NUL piece carries its length, as a view made from the bare literal would be empty.
    static const std::vector<std::string_view> pieces = {
        ",", ";", "\t", "|", "/", " ", "  ", "\n", "\r\n", "\n\n", "=", ":", "-", "\xE2\x80\x93", "\xE2\x88\x92",
        "+", ".", "0", "1", "2", "5", "9", "00", "1e308", "-0", "1,000", "1 000", "12.5", "999999999999999999999",
        "\xC2\xB0", "'", "\"", "\xE2\x80\xB2", "\xE2\x80\xB3", "\xC2\xBA", "N", "S", "E", "W", "n", " N", "S ",
        "m", "km", " ft", " nmi", " in", " grad", " mils", "M", "k", "1:250k", "1:1M", "1:250 000", " below",
        " above", " depth", "=====", "-----", "k = 2", "Total;12;8", "mean,4,2.67", "id;x (m);y (km)", "x,y",
        "[[0,1],[1,0]]", "A-B 3", "->", "(", ")", "[", "]", "{", "}", "{\"action\": ", "\"ask\"", "null", "true",
        "\\u0000", "\\ud800", "#", "\xFF", "\xC3", "\xE2\x82", "\xF0\x9F\x98\x80", "\xEF\xBB\xBF", std::string_view("\0", 1),
        "exclude D", " backwards", "UTM 56S ", "lat1 = ", "azimuth ", "distance ", "\xC2\xA0", "\xE2\x80\xAF",
    };
    return pieces;
}

namespace {

std::string_view piece(Random& random) {
    const auto& pieces = insertion_pieces();
    return pieces[random.below(pieces.size())];
}

void edit(std::string& s, std::string_view other, Random& random) {
    // May equal s.size(), so that insertions can append and also work on an empty string.
    const std::size_t at = random.below(s.size() + 1);
    // Insertion holds two of the nine cases, so it is drawn about twice as often as another edit.
    switch (random.below(9)) {
        case 0:  // flip a bit
            if (!s.empty()) s[random.below(s.size())] ^= static_cast<char>(1u << random.below(8));
            break;
        case 1:  // a random byte
            if (!s.empty()) s[random.below(s.size())] = static_cast<char>(random.below(256));
            break;
        case 2:
        case 3:  // insert a piece the readers weigh
            s.insert(at, piece(random));
            break;
        case 4: {  // delete a span
            // One to eight bytes, clipped to what is left: at 7 of 10, a draw of 6 deletes 3. At
            // the end of the string it deletes nothing.
            const std::size_t n = std::min(s.size() - std::min(at, s.size()), 1 + random.below(8));
            s.erase(at, n);
            break;
        }
        case 5: {  // duplicate a span
            const std::size_t n = std::min(s.size() - std::min(at, s.size()), 1 + random.below(16));
            s.insert(at, s.substr(at, n));
            break;
        }
        case 6: {  // a digit changed or added
            std::size_t digit = std::string::npos;
            // Searches from the chosen place and wraps round: in "a7bc" from 3 it tries 3, 0, then
            // 1. The modulo also brings a place at the very end back to 0.
            for (std::size_t k = 0; k < s.size() && digit == std::string::npos; ++k) {
                const std::size_t i = (at + k) % s.size();
                if (s[i] >= '0' && s[i] <= '9') digit = i;
            }
            if (digit != std::string::npos) s[digit] = static_cast<char>('0' + random.below(10));
            else s.insert(at, 1, static_cast<char>('0' + random.below(10)));
            break;
        }
        case 7: {  // splice: this input's start, the other's end
            if (other.empty()) break;
            const std::size_t from = random.below(other.size());
            // With at = 0 nothing of this input remains; at least one byte of the other is always
            // taken.
            s = s.substr(0, at) + std::string(other.substr(from));
            break;
        }
        default: {  // a line of the other input inserted at a line break
            if (other.empty()) break;
            const std::size_t start = random.below(other.size());
            const std::size_t line_start = other.rfind('\n', start) == std::string_view::npos ? 0 : other.rfind('\n', start) + 1;
            const std::size_t line_end = std::min(other.find('\n', start), other.size());
            // The insertion goes after the next line break, or at the end when none follows, where
            // it joins the last line: "ab" and "cd" give "abcd\n".
            const std::size_t nl = s.find('\n', at);
            s.insert(nl == std::string::npos ? s.size() : nl + 1,
                     std::string(other.substr(line_start, line_end - line_start)) + "\n");
            break;
        }
    }
}

}  // namespace

std::string mutate(std::string_view input, std::string_view other, Random& random, std::size_t max_size) {
    std::string s(input);
    const std::size_t edits = 1 + random.below(4);
    for (std::size_t i = 0; i < edits; ++i) edit(s, other, random);
    // Cut only after the last edit, and by bytes, so a UTF-8 character may be split.
    if (s.size() > max_size) s.resize(max_size);
    return s;
}

}  // namespace qv_fuzz
