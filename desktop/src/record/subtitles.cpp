// Subtitle cues: normalised, split at sentence and clause marks, packed into
// pieces of at most 84 characters, wrapped into at most two lines, and
// written as SubRip and WebVTT.
#include "desktop/src/record/subtitles.hpp"

#include <cmath>
#include <cstdio>

#include "qv-engine/src/text/unicode.hpp"

namespace desk {

namespace {

// Twice kLineChars, the room of two full lines.
constexpr std::size_t kCueChars = 84;
constexpr std::size_t kLineChars = 42;

std::size_t chars(std::string_view s) { return qv::utf8_length(s); }

// Each run of white space, line breaks included, becomes one space, and none is left at either
// end. The later length counts and the search for ' ' in pack_words rely on this. A text of white
// space alone gives an empty string.
std::string normalise(std::string_view text) {
    std::string out, word;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = qv::utf8_next(text, pos);
        if (qv::uni_is_white_space(c)) {
            if (!word.empty()) out += (out.empty() ? "" : " ") + word;
            word.clear();
        } else {
            qv::utf8_append(word, c);
        }
    }
    if (!word.empty()) out += (out.empty() ? "" : " ") + word;
    return out;
}

// Fills each piece greedily with whole words, counting the joining space against the limit. A
// single word longer than kCueChars is not cut: it becomes a piece of its own.
std::vector<std::string> pack_words(std::string_view text) {
    std::vector<std::string> pieces;
    std::string current;
    for (std::size_t pos = 0; pos <= text.size();) {
        std::size_t space = text.find(' ', pos);
        std::string_view word = text.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos);
        // After the last word pos goes one past the size, which is what ends the loop.
        pos = space == std::string_view::npos ? text.size() + 1 : space + 1;
        if (word.empty()) continue;
        if (current.empty()) {
            current = std::string(word);
        } else if (chars(current) + 1 + chars(word) <= kCueChars) {
            current += " " + std::string(word);
        } else {
            pieces.push_back(std::move(current));
            current = std::string(word);
        }
    }
    if (!current.empty()) pieces.push_back(std::move(current));
    return pieces;
}

// The same text made safe for a cue: "-->" would end a cue's time line.
std::string cue_safe(std::string_view text) {
    std::string out(text);
    // The search goes on from the replacement itself, so several arrows in one text are all
    // replaced.
    for (std::size_t at = out.find("-->"); at != std::string::npos; at = out.find("-->", at)) {
        out.replace(at, 3, "\u2192");
    }
    return out;
}

// WebVTT reads "<" and "&" as markup.
std::string vtt_escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

}  // namespace

// A mark stays at the end of the piece it closes. In "It is 3.5 m. Stop." the point in "3.5"
// closes nothing because a digit follows it, so the pieces are "It is 3.5 m." and "Stop.".
std::vector<std::string> split_after_marks(std::string_view text, std::u32string_view marks) {
    std::vector<std::string> pieces;
    std::string current;
    auto close = [&] {
        std::string_view t = qv::uni_trim_white_space(current);
        if (!t.empty()) pieces.emplace_back(t);
        current.clear();
    };
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = qv::utf8_next(text, pos);
        qv::utf8_append(current, c);
        if (marks.find(c) == std::u32string_view::npos) continue;
        if (pos >= text.size()) {
            close();
        } else {
            // Looks ahead on a copy of the position: the white space is still read by the loop and
            // then trimmed off the next piece.
            std::size_t peek = pos;
            if (qv::uni_is_white_space(qv::utf8_next(text, peek))) close();
        }
    }
    // Keeps the rest of a text that does not end in a mark.
    close();
    return pieces;
}

// Cuts only as finely as needed: sentences first, clauses for a sentence that is too long, single
// words for a clause that is too long. The pieces of one cue follow each other without a gap and
// together fill exactly its time.
std::vector<SubtitleCue> split_cues(const std::vector<SubtitleCue>& cues) {
    std::vector<SubtitleCue> out;
    for (const SubtitleCue& cue : cues) {
        std::string text = normalise(cue.text);
        std::vector<std::string> pieces;
        // An empty text also takes this branch, so its cue stays in the list with its full time.
        if (chars(text) <= kCueChars) {
            pieces.push_back(text);
        } else {
            for (std::string& sentence : split_after_marks(text, U".!?")) {
                if (chars(sentence) <= kCueChars) {
                    pieces.push_back(std::move(sentence));
                    continue;
                }
                for (std::string& clause : split_after_marks(sentence, U",;:")) {
                    if (chars(clause) <= kCueChars) {
                        pieces.push_back(std::move(clause));
                    } else {
                        for (std::string& p : pack_words(clause)) pieces.push_back(std::move(p));
                    }
                }
            }
            // Joins neighbours again while they fit, so short sentences share a cue. Pieces of 30,
            // 40 and 50 characters become 71 (30 + 1 + 40) and 50, as 71 + 1 + 50 is over 84.
            std::vector<std::string> merged;
            for (std::string& p : pieces) {
                if (!merged.empty() && chars(merged.back()) + 1 + chars(p) <= kCueChars) {
                    merged.back() += " " + p;
                } else {
                    merged.push_back(std::move(p));
                }
            }
            pieces = std::move(merged);
        }
        std::size_t total = 0;
        for (const std::string& p : pieces) total += chars(p);
        // Keeps the divisor above zero for an empty text.
        total = std::max<std::size_t>(total, 1);
        const double span = cue.end - cue.start;
        double start = cue.start;
        std::size_t done = 0;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            done += chars(pieces[k]);
            // The end comes from the running count, not from adding up durations. For a cue from 0
            // to 10 s with pieces of 60 and 40 characters, the first ends at 6 s. The last takes
            // cue.end itself, so rounding cannot move it.
            double end = k + 1 == pieces.size() ? cue.end : cue.start + double(done) * span / double(total);
            out.push_back({pieces[k], start, end});
            start = end;
        }
    }
    return out;
}

std::string wrap_cue_text(std::string_view text) {
    const std::size_t n = chars(text);
    if (n <= kLineChars) return std::string(text);
    const std::size_t half = n / 2;
    // index counts characters to find the middle, while best_byte keeps the byte position that
    // substr needs; the two differ once a character takes several bytes.
    std::size_t best_byte = std::string_view::npos, best_distance = SIZE_MAX, index = 0;
    for (std::size_t pos = 0; pos < text.size(); ++index) {
        std::size_t at = pos;
        char32_t c = qv::utf8_next(text, pos);
        if (c != U' ') continue;
        std::size_t distance = index > half ? index - half : half - index;
        // With 50 characters and spaces at 20 and 28, the distances from 25 are 5 and 3, so the
        // break goes to 28. On a tie the earlier space stays.
        if (distance < best_distance) {
            best_distance = distance;
            best_byte = at;
        }
    }
    // A text without a space stays on one line, whatever its length.
    if (best_byte == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, best_byte)) + "\n" + std::string(text.substr(best_byte + 1));
}

std::string subtitle_stamp(double seconds, char separator) {
    // Rounded to whole milliseconds before it is divided up, so that 59.9996 s carries into
    // 00:01:00 and the seconds never show 60. Negative times become 0.
    double ms_f = std::round(std::max(seconds, 0.0) * 1000.0);
    // Converting a double too large for the integer type is undefined, so the limit sits a little
    // below 2^64.
    std::uint64_t ms = ms_f >= 1.8e19 ? UINT64_MAX : static_cast<std::uint64_t>(ms_f);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02llu:%02llu:%02llu%c%03llu", static_cast<unsigned long long>(ms / 3600000),
                  static_cast<unsigned long long>(ms / 60000 % 60), static_cast<unsigned long long>(ms / 1000 % 60),
                  separator, static_cast<unsigned long long>(ms % 1000));
    return buf;
}

std::string srt_text(const std::vector<SubtitleCue>& cues) {
    std::string out;
    std::size_t number = 0;
    for (const SubtitleCue& cue : split_cues(cues)) {
        // Numbers run from 1 over the pieces after splitting, not over the cues passed in.
        // cue_safe comes before the wrapping because it shortens the text, which moves the middle.
        out += std::to_string(++number) + "\n" + subtitle_stamp(cue.start, ',') + " --> " +
               subtitle_stamp(cue.end, ',') + "\n" + wrap_cue_text(cue_safe(cue.text)) + "\n\n";
    }
    return out;
}

std::string vtt_text(const std::vector<SubtitleCue>& cues) {
    std::string out = "WEBVTT\n\n";
    for (const SubtitleCue& cue : split_cues(cues)) {
        // Wrapped first: the escapes must not count as characters of a line.
        out += subtitle_stamp(cue.start, '.') + " --> " + subtitle_stamp(cue.end, '.') + "\n" +
               vtt_escape(wrap_cue_text(cue_safe(cue.text))) + "\n\n";
    }
    return out;
}

}  // namespace desk
