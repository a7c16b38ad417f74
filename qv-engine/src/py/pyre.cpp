/*
 * Compiles pattern texts with PCRE2, runs them over a subject and turns the results into Match
 * values, lists and split pieces. compile_regex answers from a cache held per thread, and on a
 * miss translates the text, compiles it and stores the Pattern. Matching goes through
 * RegexRunner::run, which applies the thread's step limit and turns the engine's offsets into
 * ReGroups. re_match_op runs it once, while re_collect_matches and the later-start loop of
 * re_findall repeat it, moving a byte position forward each time. Offsets are bytes throughout;
 * character positions are converted on the way in by start_offset and on the way out in the Match
 * repr.
 */
#include "qv-engine/src/py/pyre.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>

#include "qv-engine/src/py/pyre_engine.hpp"
#include "qv-engine/src/py/pyre_translate.hpp"
#include "qv-engine/src/py/text.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

// ---------------------------------------------------------------------------
// [SECTION] Engine
// ---------------------------------------------------------------------------

namespace {

// Lets the cache be searched with a string_view, without making a key.
struct TextHash {
    using is_transparent = void;
    // The standard library hashes a string and a string_view of the same characters alike, so a
    // lookup by view finds the entry stored under a std::string key.
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The per-thread engine state: the match context carrying the step limit,
// and the compile cache. Released when the thread ends.
struct RegexThreadState {
    pcre2_match_context* match_context = nullptr;
    pcre2_compile_context* compile_context = nullptr;
    // Pattern text to Pattern value; never evicted.
    std::unordered_map<std::string, PyValue, TextHash, std::equal_to<>> cache;

    RegexThreadState() {
        match_context = pcre2_match_context_create(nullptr);
        // The limit lives in the context, so it applies only to matches that are handed this
        // context, as RegexRunner::run does.
        pcre2_set_match_limit(match_context, kRegexMatchLimit);
        compile_context = pcre2_compile_context_create(nullptr);
        // Fixes the newline to LF whatever default the PCRE2 library was built with. A dot
        // therefore matches a carriage return, and $ looks only for a line feed.
        pcre2_set_newline(compile_context, PCRE2_NEWLINE_LF);
    }
    ~RegexThreadState() {
        // Members are destroyed after this body runs, so without the explicit clear the cached
        // patterns would be released after the two contexts.
        cache.clear();
        pcre2_compile_context_free(compile_context);
        pcre2_match_context_free(match_context);
    }
};

RegexThreadState& regex_thread_state() {
    // Built on a thread's first use. No thread sees another's cache or contexts, so no lock is
    // needed, but the same text is compiled once in each thread that uses it.
    thread_local RegexThreadState state;
    return state;
}

}  // namespace

PyError regex_error(std::string_view message) {
    std::string text = "re.error: ";
    text += message;
    return other_error(std::move(text));
}

std::string regex_engine_message(int code) {
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(code, buffer, sizeof buffer);
    // PCRE2 returns a negative number when it has no text for the code or the text does not fit;
    // the bare code is reported then. Otherwise n is the length without the terminating zero.
    if (n < 0) return "error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

// The match data is sized from the pattern, so it has an offset pair for every group, and one
// block serves all runs of this runner.
RegexRunner::RegexRunner(const PyPattern& pattern, std::string_view subject)
    : pattern_(pattern), subject_(subject),
      data_(pcre2_match_data_create_from_pattern(pattern.code, nullptr)) {}

RegexRunner::~RegexRunner() { pcre2_match_data_free(data_); }

// Returns true with `found` filled, false with `found` untouched when nothing matches, or an
// error. `start` is a byte offset and must lie on a character boundary, because later runs skip
// the UTF check.
PyResultOf<bool> RegexRunner::run(std::size_t start, std::uint32_t options, ReGroups& found) {
    // PCRE2 validates the subject on the first run; repeating that for every match would make
    // collecting from a long text quadratic. This relies on the runner keeping one subject and on
    // the loops here only moving forward.
    if (checked_) options |= PCRE2_NO_UTF_CHECK;
    const int rc = pcre2_match(pattern_.code, reinterpret_cast<PCRE2_SPTR>(subject_.data()),
                               subject_.size(), start, options, data_,
                               regex_thread_state().match_context);
    checked_ = true;
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    // Every other negative code is a real failure, such as the step limit being reached, and must
    // not be taken for a missing match.
    if (rc < 0) return regex_error(regex_engine_message(rc));
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data_);
    // Callers reuse `found` from run to run, so each entry is reset first; otherwise a group from
    // the previous match could show through.
    found.assign(pattern_.group_count + 1, ReSpan{});
    // Groups past the returned count did not take part; unset ones inside it
    // are marked PCRE2_UNSET.
    const auto set = std::min<std::size_t>(static_cast<std::size_t>(rc), found.size());
    // For (a)|(b), the subject "a" returns 2, so group 2 lies past the count and stays absent. The
    // subject "b" returns 3 with group 1 marked unset, and group 2 gets the span 0 to 1.
    for (std::size_t g = 0; g < set; ++g) {
        if (ovector[2 * g] == PCRE2_UNSET) continue;
        found[g] = ReSpan{true, ovector[2 * g], ovector[2 * g + 1]};
    }
    return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Bodies
// ---------------------------------------------------------------------------

PyPattern::~PyPattern() { pcre2_code_free(code); }

std::string PyPattern::repr_text() const { return "re.compile(" + str_repr(text) + ")"; }

// A group that took no part has the span 0 to 0 and reads as empty text, so callers that must tell
// the two apart check `present`. The index is not checked.
std::string_view PyMatch::group_text(std::size_t group) const {
    const ReSpan& s = groups[group];
    return subject_text().substr(s.start, s.end - s.start);
}

std::string PyMatch::repr_text() const {
    const std::string_view subject = subject_text();
    const ReSpan& whole = groups[0];
    // Converts the byte span to characters. A digit found in "é1" spans bytes 2 to 3 and is shown
    // as span=(1, 2).
    return "<re.Match object; span=(" + std::to_string(utf8_index(subject, whole.start)) + ", " +
           std::to_string(utf8_index(subject, whole.end)) +
           "), match=" + str_repr(group_text(0)) + ">";
}

// The match keeps both the pattern and the subject, since its spans mean nothing without the text
// and its group names come from the pattern.
PyValue match_value_new(const PyValue& pattern, const PyValue& subject, ReGroups groups) {
    auto* m = new PyMatch;
    m->groups = std::move(groups);
    m->pattern = pattern;
    m->subject = subject;
    return PyValue::from_box(PyTag::Match, m);
}

// ---------------------------------------------------------------------------
// [SECTION] Compiling
// ---------------------------------------------------------------------------

namespace {

PyResult compile_pattern(std::string_view text) {
    RegexTranslation t = translate_regex(text);
    // A translation error is reported before PCRE2 sees anything, under the same "re.error: "
    // prefix as the engine's own errors.
    if (!t.error.empty()) return regex_error(t.error);
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* program =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(t.pattern.data()), t.pattern.size(),
                      PCRE2_UTF | PCRE2_UCP, &code, &offset, regex_thread_state().compile_context);
    if (program == nullptr) return regex_error(regex_engine_message(code));

    auto* body = new PyPattern;
    // The body is filled through the raw pointer while no one else holds the value. Once it is
    // returned it may be shared and must not change.
    PyValue value = PyValue::from_box(PyTag::Pattern, body);
    body->code = program;
    // Keeps the text as given, not the translated pattern, because the repr shows it.
    body->text = std::string(text);
    pcre2_pattern_info(program, PCRE2_INFO_CAPTURECOUNT, &body->group_count);
    std::uint32_t name_count = 0;
    std::uint32_t entry_size = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(program, PCRE2_INFO_NAMECOUNT, &name_count);
    pcre2_pattern_info(program, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
    pcre2_pattern_info(program, PCRE2_INFO_NAMETABLE, &table);
    // Each entry: the group number in two bytes, then the name, zero-terminated.
    for (std::uint32_t i = 0; i < name_count; ++i) {
        // Entries have a fixed width in bytes, so the i-th one starts at i * entry_size however
        // short its name is.
        PCRE2_SPTR entry = table + i * entry_size;
        // The high byte comes first: bytes 1 and 44 make group 300.
        const std::uint32_t number = (static_cast<std::uint32_t>(entry[0]) << 8) | entry[1];
        body->named_groups.emplace_back(reinterpret_cast<const char*>(entry + 2), number);
    }
    // PCRE2 orders its name table by name. For (?P<b>.)(?P<a>.) it lists a before b, and sorting
    // by number puts b, group 1, first.
    std::sort(body->named_groups.begin(), body->named_groups.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    return value;
}

}  // namespace

PyResult compile_regex(std::string_view pattern) {
    auto& cache = regex_thread_state().cache;
    // A hit returns the stored Pattern without building a key string; the copy of the text is made
    // only when a new pattern is stored.
    if (auto it = cache.find(pattern); it != cache.end()) return it->second;
    PyResult compiled = compile_pattern(pattern);
    if (compiled.ok()) cache.insert_or_assign(std::string(pattern), compiled.value());
    return compiled;
}

// ---------------------------------------------------------------------------
// [SECTION] Matching and collecting
// ---------------------------------------------------------------------------

namespace {

// A character position made a byte offset: below 0 counts as 0, past the end
// as the end.
std::size_t start_offset(std::string_view subject, std::int64_t start) {
    if (start <= 0) return 0;
    // Start 2 in "aéb" becomes byte 3, because é takes two bytes.
    return utf8_offset(subject, static_cast<std::size_t>(start));
}

// The byte offset one character after `pos`.
std::size_t next_char(std::string_view subject, std::size_t pos) {
    // At the end of the text this gives size + 1, which is what ends the collecting loops, as they
    // still accept a position equal to the size.
    if (pos >= subject.size()) return pos + 1;
    // Steps over a whole character, so the next run starts on a boundary.
    return pos + utf8_char_size(subject, pos);
}

}  // namespace

// Takes the subject as a value rather than a view because the resulting Match must hold on to it.
PyResult re_match_op(const PyValue& pattern, std::string_view op, const PyValue& subject,
                     std::int64_t start) {
    const PyPattern& p = pattern.body<PyPattern>();
    const std::string_view text = subject.as_str();
    const std::size_t from = start_offset(text, start);
    // A match from a later start must begin exactly there: anchoring at the
    // start offset finds the same match as searching and checking where it
    // begins, without scanning the rest of the text.
    std::uint32_t options = 0;
    if (op == "match") {
        options = PCRE2_ANCHORED;
    } else if (op != "search") {
        // Anchoring the end makes the engine try further alternatives until one reaches it. A full
        // match of a|ab on "ab" succeeds, while checking the end after an ordinary match would see
        // only "a".
        options = PCRE2_ANCHORED | PCRE2_ENDANCHORED;
    }
    RegexRunner runner(p, text);
    ReGroups found;
    PyResultOf<bool> hit = runner.run(from, options, found);
    if (!hit.ok()) return std::move(hit).failure();
    if (!hit.value()) return PyValue::none();
    return match_value_new(pattern, subject, std::move(found));
}

PyResultOf<std::vector<ReGroups>> re_collect_matches(const PyValue& pattern,
                                                     std::string_view subject) {
    const PyPattern& p = pattern.body<PyPattern>();
    RegexRunner runner(p, subject);
    std::vector<ReGroups> all;
    std::size_t pos = 0;
    bool have_previous = false;
    std::size_t previous_end = 0;
    ReGroups found;
    // The position may equal the size, so that an empty match at the very end, or in an empty
    // subject, is still found.
    while (pos <= subject.size()) {
        PyResultOf<bool> hit = runner.run(pos, 0, found);
        if (!hit.ok()) return std::move(hit).failure();
        if (!hit.value()) break;
        const ReSpan whole = found[0];
        const bool empty = whole.start == whole.end;
        if (empty) {
            // The position moves on before the skip below, otherwise a skipped empty match would
            // be found again forever.
            pos = next_char(subject, whole.end);
            // With a* on "baac" the matches kept are 0-0, 1-3 and 4-4; the empty one at 3 is
            // dropped because "aa" ended there. The flag keeps an empty match at 0 from being
            // compared with the initial previous_end of 0.
            if (have_previous && whole.start == previous_end) continue;
        } else {
            pos = whole.end;
        }
        have_previous = true;
        previous_end = whole.end;
        // Stores a copy, as the next run overwrites `found`.
        all.push_back(found);
    }
    return all;
}

// ---------------------------------------------------------------------------
// [SECTION] findall, split
// ---------------------------------------------------------------------------

namespace {

PyValue span_text(std::string_view subject, const ReSpan& s) {
    if (!s.present) return str_value_new(std::string_view());
    return str_value_new(subject.substr(s.start, s.end - s.start));
}

PyValue findall_item(std::string_view subject, const ReGroups& groups) {
    // The size counts group 0, so 1 means a pattern without groups and 2 a pattern with one.
    if (groups.size() == 1) return span_text(subject, groups[0]);
    if (groups.size() == 2) return span_text(subject, groups[1]);
    std::vector<PyValue> items;
    items.reserve(groups.size() - 1);
    for (std::size_t g = 1; g < groups.size(); ++g) items.push_back(span_text(subject, groups[g]));
    return tuple_value_new(std::move(items));
}

}  // namespace

PyResult re_findall(const PyValue& pattern, std::string_view subject, std::int64_t start) {
    const std::size_t from = start_offset(subject, start);
    std::vector<PyValue> items;
    // Tests the converted offset, so negative starts take this route too, as does any start in an
    // empty subject.
    if (from == 0) {
        PyResultOf<std::vector<ReGroups>> all = re_collect_matches(pattern, subject);
        if (!all.ok()) return std::move(all).failure();
        items.reserve(all.value().size());
        for (const ReGroups& g : all.value()) items.push_back(findall_item(subject, g));
        return list_value_new(std::move(items));
    }
    // From a later start an empty match right behind the previous one counts.
    RegexRunner runner(pattern.body<PyPattern>(), subject);
    ReGroups found;
    // For a* on "baac" from 1 this yields "aa", then the empty matches at 3 and 4. The whole
    // subject is passed with an offset, so a lookbehind can still see the text before the start.
    for (std::size_t pos = from; pos <= subject.size();) {
        PyResultOf<bool> hit = runner.run(pos, 0, found);
        if (!hit.ok()) return std::move(hit).failure();
        if (!hit.value()) break;
        items.push_back(findall_item(subject, found));
        pos = found[0].start == found[0].end ? next_char(subject, found[0].end) : found[0].end;
    }
    return list_value_new(std::move(items));
}

PyResult re_split(const PyValue& pattern, std::string_view subject, std::int64_t max_split) {
    // Every match is collected before the limit is applied, so an engine error late in the text
    // fails the split even when max_split is small.
    PyResultOf<std::vector<ReGroups>> all = re_collect_matches(pattern, subject);
    if (!all.ok()) return std::move(all).failure();
    std::vector<PyValue> pieces;
    std::size_t last = 0;
    std::int64_t used = 0;
    for (const ReGroups& groups : all.value()) {
        // The limit counts matches used, not pieces: splitting "a,b,c" at commas with max_split 1
        // gives "a" and "b,c".
        if (max_split > 0 && used >= max_split) break;
        ++used;
        pieces.push_back(str_value_new(subject.substr(last, groups[0].start - last)));
        for (std::size_t g = 1; g < groups.size(); ++g) {
            // An absent group must be caught here, because span_text would turn it into empty
            // text.
            pieces.push_back(groups[g].present ? span_text(subject, groups[g]) : PyValue::none());
        }
        last = groups[0].end;
    }
    // The rest is added even when empty, so a subject without a match comes back whole as a list
    // of one, and "a," split at the comma ends with an empty piece.
    pieces.push_back(str_value_new(subject.substr(last)));
    return list_value_new(std::move(pieces));
}

}  // namespace qv
