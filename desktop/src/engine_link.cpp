// Stand-ins for the engine's capability search and question reader, which
// have not landed: they keep the JSON shapes the bridges read so that the
// bridges, the self-test and their tests run end to end.
#include "desktop/src/engine_link.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/src/data.hpp"

namespace desk {

namespace {

// Any byte that is not an ASCII letter or digit ends a word, so "Mean-Shift 2D" gives "mean",
// "shift" and "2d". The bytes of an accented UTF-8 letter split a word in the same way.
std::vector<std::string> lower_words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        bool alnum = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
        if (alnum) {
            word += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            // A moved-from string has unspecified contents, so it is emptied before the next word
            // is built in it.
            word.clear();
        }
    }
    // Text that ends inside a word has no separator to push that last word.
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

}  // namespace

std::string engine_find_capabilities(const qv::DomainModel&, std::string_view query, std::size_t limit) {
    struct Scored {
        // These point into the index rows, which must stay in place until the hits are written.
        const IndexCap* cap;
        const IndexTopic* topic;
        double score;
    };
    std::vector<std::string> words = lower_words(query);
    std::vector<Scored> scored;
    for (const IndexModel& row : force_bundled_index()) {
        for (const IndexTopic& topic : row.topics) {
            for (const IndexCap& cap : topic.caps) {
                std::vector<std::string> own = lower_words(cap[0] + " " + cap[1] + " " + topic.name);
                double score = 0;
                // Each query word found whole in the key, name or topic adds 1, and a repeated
                // query word counts again: "mean mean" scores 2 against one "mean".
                for (const std::string& w : words) {
                    if (std::find(own.begin(), own.end(), w) != own.end()) score += 1.0;
                }
                if (score > 0) scored.push_back({&cap, &topic, score});
            }
        }
    }
    // Higher scores come first and equal scores go by name; entries equal in both keep their index
    // order.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
        return a.score != b.score ? a.score > b.score : (*a.cap)[1] < (*b.cap)[1];
    });
    // Cutting after the sort keeps the best hits; a limit of 0 writes an empty array.
    if (scored.size() > limit) scored.resize(limit);
    qv::JsonValue hits = qv::json_array();
    for (const Scored& s : scored) {
        qv::JsonValue hit = qv::json_object();
        qv::json_set(hit, "key", qv::json_string((*s.cap)[0]));
        qv::json_set(hit, "name", qv::json_string((*s.cap)[1]));
        qv::json_set(hit, "kind", qv::json_string((*s.cap)[2]));
        qv::json_set(hit, "topic", qv::json_string(s.topic->name));
        qv::json_set(hit, "score", qv::json_from_f64(std::round(s.score * 1000.0) / 1000.0));
        qv::json_set(hit, "snippet", qv::json_string(""));
        qv::json_push(hits, std::move(hit));
    }
    return qv::json_write(hits);
}

qv::JsonValue engine_answer_question(const qv::DomainModel&, std::string_view) {
    qv::JsonValue result = qv::json_object();
    qv::json_set(result, "outcome", qv::json_string("UNRECOGNIZED_FORMAT"));
    qv::json_set(result, "message", qv::json_string("The question reader is not part of this build yet."));
    qv::json_set(result, "alternatives", qv::json_array());
    return result;
}

}  // namespace desk
