// Readers of the family index and the model catalog. Every record reads from
// a JSON object (keys in any order, unknown keys skipped, absent optional
// keys defaulted) or from an array of its fields in declared order that may
// stop once the required fields are given.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "desktop/src/app/data.hpp"

namespace desk {

namespace {

using qv::JsonKind;
using qv::JsonValue;

// The first failure wins; later reads are skipped once it is set.
struct Reader {
    // Empty means no failure, so a message passed to fail must have some text.
    std::string error;
    bool failed() const { return !error.empty(); }
    void fail(std::string text) {
        if (error.empty()) error = std::move(text);
    }
};

// Describes the value found for an error message, with scalars quoted: true where a text belongs
// ends as "invalid type: boolean `true`, expected a string". A number is called an integer when
// json_number_i64 gives a value for it, else floating point.
std::string unexpected_text(const JsonValue& v) {
    switch (v.kind) {
        case JsonKind::Null: return "null";
        case JsonKind::Bool: return std::string("boolean `") + (v.boolean ? "true" : "false") + "`";
        case JsonKind::Number:
            return (qv::json_number_i64(v) ? "integer `" : "floating point `") + v.text + "`";
        case JsonKind::String: return "string \"" + v.text + "\"";
        case JsonKind::Array: return "sequence";
        case JsonKind::Object: return "map";
    }
    return "value";
}

void invalid_type(Reader& r, const JsonValue& v, std::string_view expected) {
    r.fail("invalid type: " + unexpected_text(v) + ", expected " + std::string(expected));
}

void invalid_length(Reader& r, std::size_t n, std::string_view expected) {
    r.fail("invalid length " + std::to_string(n) + ", expected " + std::string(expected));
}

// On a wrong kind `out` keeps what it held, so the caller must look at the Reader before using the
// record.
void read_text(Reader& r, const JsonValue& v, std::string& out) {
    if (v.kind != JsonKind::String) return invalid_type(r, v, "a string");
    out = v.text;
}

// null reads as none.
void read_optional_text(Reader& r, const JsonValue& v, std::optional<std::string>& out) {
    if (v.kind == JsonKind::Null) return out.reset();
    // After a wrong kind this leaves an empty text rather than none, but the failure is already
    // noted and the public readers then return the error instead of the data.
    std::string s;
    read_text(r, v, s);
    out = std::move(s);
}

// Takes a value of any kind, so it cannot fail and needs no Reader.
void read_optional_json(const JsonValue& v, std::optional<JsonValue>& out) {
    if (v.kind == JsonKind::Null) {
        out.reset();
    } else {
        out = v;
    }
}

// Reads each element in place: a default one is appended first, then filled through the reference
// to the back of the list. Reading stops before the next element once a failure is set, and the
// half-read element stays in `out`.
template <class T, class ReadItem>
void read_list(Reader& r, const JsonValue& v, std::vector<T>& out, ReadItem read_item) {
    if (v.kind != JsonKind::Array) return invalid_type(r, v, "a sequence");
    out.clear();
    out.reserve(v.items.size());
    for (const JsonValue& item : v.items) {
        if (r.failed()) return;
        out.emplace_back();
        read_item(r, item, out.back());
    }
}

// A map read by key; a key given twice keeps the later entry (the JSON
// reader already keeps the later value).
template <class T, class ReadItem>
void read_map(Reader& r, const JsonValue& v, std::unordered_map<std::string, T>& out, ReadItem read_item) {
    if (v.kind != JsonKind::Object) return invalid_type(r, v, "a map");
    out.clear();
    out.reserve(v.members.size());
    for (const qv::JsonMember& m : v.members) {
        if (r.failed()) return;
        // A fresh item for each member, so fields absent from this entry get their defaults and
        // nothing carries over from the one before.
        T item{};
        read_item(r, m.value, item);
        out.insert_or_assign(m.key, std::move(item));
    }
}

// A tuple of texts of exactly N values.
template <std::size_t N, class Out>
void read_text_tuple(Reader& r, const JsonValue& v, Out& out, std::string_view expected) {
    if (v.kind != JsonKind::Array) return invalid_type(r, v, expected);
    if (v.items.size() != N) return invalid_length(r, v.items.size(), expected);
    // Gathers the addresses of the target texts so that one loop can fill both shapes. A pair has
    // no index and an array has no `first`, hence the compile-time choice: size 2 means a pair,
    // and another size means something indexable such as IndexCap.
    std::string* slots[N];
    if constexpr (N == 2) {
        slots[0] = &out.first;
        slots[1] = &out.second;
    } else {
        for (std::size_t i = 0; i < N; ++i) slots[i] = &out[i];
    }
    // No check for failure is needed between the texts, since the Reader keeps the first message
    // whatever follows.
    for (std::size_t i = 0; i < N; ++i) read_text(r, v.items[i], *slots[i]);
}

void read_level(Reader& r, const JsonValue& v, std::uint8_t& out) {
    if (v.kind != JsonKind::Number) return invalid_type(r, v, "u8");
    std::optional<std::int64_t> i = qv::json_number_i64(v);
    if (!i) return invalid_type(r, v, "u8");
    // The range is tested before the cast, which would otherwise wrap: 255 is accepted, while 256
    // would turn into 0.
    if (*i < 0 || *i > 255) return r.fail("invalid value: integer `" + v.text + "`, expected u8");
    out = static_cast<std::uint8_t>(*i);
}

// Reads a piece such as ["x", 1] into text "x" at level 1. It has its own reader because
// read_text_tuple handles texts alone.
void read_eq_piece(Reader& r, const JsonValue& v, EqPiece& out) {
    static constexpr std::string_view kExpected = "a tuple of size 2";
    if (v.kind != JsonKind::Array) return invalid_type(r, v, kExpected);
    if (v.items.size() != 2) return invalid_length(r, v.items.size(), kExpected);
    read_text(r, v.items[0], out.text);
    read_level(r, v.items[1], out.level);
}

// A record's fields: key, required flag, reader of the value.
struct Field {
    // A view, not a copy: the keys given in this file are literals, which outlive the list of
    // fields.
    std::string_view key;
    bool required;
    // The readers capture the output record by reference, so a field list must not outlive the
    // record it fills.
    std::function<void(Reader&, const JsonValue&)> read;
};

// Fills a record by walking the declared fields rather than the members of the document. That is
// why unknown keys go unnoticed and why the first failure follows the declared order: with `id`
// missing and `topics` of the wrong kind, `id` is reported. In the array form the position in
// `fields` is the meaning of the value, so reordering a list changes which arrays read correctly.
void read_record(Reader& r, const JsonValue& v, std::string_view struct_name, const std::vector<Field>& fields) {
    if (v.kind == JsonKind::Object) {
        for (const Field& f : fields) {
            if (r.failed()) return;
            // A key that is present with null still goes to its reader. An optional text such as
            // `target` then becomes none, but a plain text such as `kind` fails, although leaving
            // it out is allowed.
            if (const JsonValue* value = qv::json_get(v, f.key)) {
                f.read(r, *value);
            } else if (f.required) {
                r.fail("missing field `" + std::string(f.key) + "`");
            }
        }
        return;
    }
    if (v.kind == JsonKind::Array) {
        std::size_t required = 0;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Ends as the position after the last required field, so optional fields that stand
            // before it must be given too. It is 6 for IndexModel, 1 for CapData and 0 for
            // Explain, which therefore accepts an empty array.
            if (fields[i].required) required = i + 1;
        }
        // One text serves both length errors: a topic given as ["a"] yields "invalid length 1,
        // expected struct IndexTopic with 2 elements".
        std::string expected = "struct " + std::string(struct_name) + " with " + std::to_string(fields.size()) +
                               (fields.size() == 1 ? " element" : " elements");
        if (v.items.size() < required) return invalid_length(r, v.items.size(), expected);
        if (v.items.size() > fields.size()) return invalid_length(r, v.items.size(), expected);
        for (std::size_t i = 0; i < v.items.size() && !r.failed(); ++i) fields[i].read(r, v.items[i]);
        return;
    }
    invalid_type(r, v, "struct " + std::string(struct_name));
}

void read_index_topic(Reader& r, const JsonValue& v, IndexTopic& out) {
    read_record(r, v, "IndexTopic",
                {{"name", true, [&](Reader& rr, const JsonValue& x) { read_text(rr, x, out.name); }},
                 {"caps", true, [&](Reader& rr, const JsonValue& x) {
                      read_list(rr, x, out.caps, [](Reader& r3, const JsonValue& item, IndexCap& cap) {
                          read_text_tuple<3>(r3, item, cap, "a tuple of size 3");
                      });
                  }}});
}

void read_index_model(Reader& r, const JsonValue& v, IndexModel& out) {
    // Makes a field reader bound to one text of the record. The inner function refers to the
    // string itself, not to the parameter, so it stays valid after `text` has returned.
    auto text = [](std::string& slot) {
        return [&slot](Reader& rr, const JsonValue& x) { read_text(rr, x, slot); };
    };
    // `topics` is the sixth field, at position 5, and read_family_index names that position in its
    // duplicate patterns. Moving the field means changing the pattern as well.
    read_record(r, v, "IndexModel",
                {{"id", true, text(out.id)},
                 {"display", true, text(out.display)},
                 {"field", true, text(out.field)},
                 {"summary", true, text(out.summary)},
                 {"version", true, text(out.version)},
                 {"topics", true, [&](Reader& rr, const JsonValue& x) {
                      read_list(rr, x, out.topics, read_index_topic);
                  }}});
}

// No field is required, so both {} and [] read as an Output of three empty texts.
void read_output(Reader& r, const JsonValue& v, Output& out) {
    read_record(r, v, "Output",
                {{"symbol", false, [&](Reader& rr, const JsonValue& x) { read_text(rr, x, out.symbol); }},
                 {"meaning", false, [&](Reader& rr, const JsonValue& x) { read_text(rr, x, out.meaning); }},
                 {"unit", false, [&](Reader& rr, const JsonValue& x) { read_text(rr, x, out.unit); }}});
}

void read_explain(Reader& r, const JsonValue& v, Explain& out) {
    read_record(r, v, "Explain",
                {{"short", false, [&](Reader& rr, const JsonValue& x) { read_optional_text(rr, x, out.short_text); }},
                 {"standard", false,
                  [&](Reader& rr, const JsonValue& x) { read_optional_text(rr, x, out.standard); }}});
}

// Only `name` is required; the other fields keep the defaults of CapData when absent. `outputs`
// stands at position 7, which read_model_catalog repeats in its duplicate patterns, so the order
// here and the number there must change together.
void read_cap_data(Reader& r, const JsonValue& v, CapData& out) {
    read_record(
        r, v, "CapData",
        {{"name", true, [&](Reader& rr, const JsonValue& x) { read_text(rr, x, out.name); }},
         {"kind", false, [&](Reader& rr, const JsonValue& x) { read_text(rr, x, out.kind); }},
         {"purpose", false, [&](Reader& rr, const JsonValue& x) { read_text(rr, x, out.purpose); }},
         {"eq", false, [&](Reader& rr, const JsonValue& x) { read_list(rr, x, out.eq, read_eq_piece); }},
         {"math", false, [&](Reader&, const JsonValue& x) { read_optional_json(x, out.math); }},
         {"conditions", false,
          [&](Reader& rr, const JsonValue& x) {
              read_list(rr, x, out.conditions, [](Reader& r3, const JsonValue& i, std::string& s) { read_text(r3, i, s); });
          }},
         {"cond_math", false,
          [&](Reader& rr, const JsonValue& x) {
              // A null element becomes an empty entry instead of being dropped, so the later
              // entries keep their positions.
              read_list(rr, x, out.cond_math,
                        [](Reader&, const JsonValue& i, std::optional<JsonValue>& m) { read_optional_json(i, m); });
          }},
         {"outputs", false, [&](Reader& rr, const JsonValue& x) { read_list(rr, x, out.outputs, read_output); }},
         {"question", false, [&](Reader& rr, const JsonValue& x) { read_text(rr, x, out.question); }},
         {"target", false, [&](Reader& rr, const JsonValue& x) { read_optional_text(rr, x, out.target); }},
         {"example", false, [&](Reader& rr, const JsonValue& x) {
              read_map(rr, x, out.example, [](Reader& r3, const JsonValue& i, std::pair<std::string, std::string>& p) {
                  read_text_tuple<2>(r3, i, p, "a tuple of size 2");
              });
          }}});
}

// The JSON reader keeps the later of two equal keys, as the maps (caps,
// explain, example) want; a record given a key twice is an error instead.
// This walk over the text finds such keys in the objects that stand for
// records. A path segment is "k:" and a member key or "i:" and an array
// position; "*" in a pattern matches any key or position.
class DuplicateKeyScan {
public:
    // The text must already have passed json_parse, because the walk steps over colons and closing
    // marks without checking them. Both the text and the pattern segments are held as views and
    // must outlive the scan.
    DuplicateKeyScan(std::string_view text, std::vector<std::vector<std::string_view>> record_paths)
        : text_(text), patterns_(std::move(record_paths)) {}

    // The first duplicated key of a record, or nothing.
    std::optional<std::string> run() {
        std::vector<std::string> path;
        value(path);
        return found_;
    }

private:
    void skip_space() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) ++pos_;
    }

    // Starts on the opening quote and ends just after the closing one. A backslash skips two
    // bytes, so an escaped quote does not end the token. The slice, quotes included, is decoded by
    // the JSON parser, so a key written with escapes equals the same key written plainly.
    std::string string_token() {
        std::size_t start = pos_++;
        while (pos_ < text_.size() && text_[pos_] != '"') pos_ += text_[pos_] == '\\' ? 2 : 1;
        ++pos_;
        return qv::json_parse(text_.substr(start, pos_ - start)).value.text;
    }

    bool is_record(const std::vector<std::string>& path) const {
        for (const auto& pattern : patterns_) {
            // The lengths must agree, so the empty pattern matches the document itself and nothing
            // below it.
            if (pattern.size() != path.size()) continue;
            bool match = true;
            for (std::size_t i = 0; i < path.size() && match; ++i) {
                std::string_view p = pattern[i];
                // The first two characters, "k:" or "i:", must agree even under a wildcard: "k:*"
                // matches "k:caps" but not "i:0". A pattern segment needs at least those two
                // characters, since substr throws past the end.
                match = p.substr(2) == "*" ? p.substr(0, 2) == std::string_view(path[i]).substr(0, 2) : p == path[i];
            }
            if (match) return true;
        }
        return false;
    }

    // The value of an object member or array element at `step` below `path`,
    // then the comma after it; false once a fault is found.
    bool member_value(std::vector<std::string>& path, std::string step) {
        // One path vector serves the whole recursion. The step is removed again before the result
        // is tested, so the path is back to the parent's on both ways out.
        path.push_back(std::move(step));
        value(path);
        path.pop_back();
        if (found_) return false;
        skip_space();
        if (text_[pos_] == ',') ++pos_;
        return true;
    }

    // Walks one value of any kind and leaves the position just after it, calling itself through
    // member_value for what is nested. Once a duplicate is found the position no longer matters,
    // as each level returns at once.
    void value(std::vector<std::string>& path) {
        skip_space();
        if (pos_ >= text_.size() || found_) return;
        char c = text_[pos_];
        if (c == '"') {
            string_token();
        } else if (c == '{') {
            ++pos_;
            // Asked once, while the path still names this object and not one of its members.
            bool record = is_record(path);
            std::vector<std::string> keys;
            for (;;) {
                skip_space();
                if (text_[pos_] == '}') break;
                std::string key = string_token();
                // Keys are compared within this one object. In a capability holding `name` twice,
                // the second one sets the fault before its value is walked; value then returns at
                // once and member_value gives false, which ends the loop.
                if (record && !found_ && std::find(keys.begin(), keys.end(), key) != keys.end()) {
                    found_ = "duplicate field `" + key + "`";
                }
                keys.push_back(key);
                skip_space();
                ++pos_;  // ':'
                if (!member_value(path, "k:" + key)) return;
            }
            ++pos_;
        } else if (c == '[') {
            ++pos_;
            for (std::size_t i = 0;; ++i) {
                skip_space();
                if (text_[pos_] == ']') break;
                if (!member_value(path, "i:" + std::to_string(i))) return;
            }
            ++pos_;
        } else {
            // A number, true, false or null: it runs up to the next separator, which is left for
            // the caller to handle.
            while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != ']' && text_[pos_] != '}' &&
                   text_[pos_] != ' ' && text_[pos_] != '\n' && text_[pos_] != '\t' && text_[pos_] != '\r') {
                ++pos_;
            }
        }
    }

    std::string_view text_;
    std::vector<std::vector<std::string_view>> patterns_;
    std::size_t pos_ = 0;
    // Both the result and the stop signal of the walk.
    std::optional<std::string> found_;
};

}  // namespace

std::variant<std::vector<IndexModel>, std::string> read_family_index(std::string_view text) {
    qv::JsonParseResult parsed = qv::json_parse(text);
    if (parsed.error) return qv::json_error_text(*parsed.error);
    // Syntax comes first, then duplicates, then shape, so a repeated key is reported ahead of a
    // missing field. The patterns cover the rows, and their topics whether the row is an object,
    // with the key `topics`, or an array, with position 5.
    if (std::optional<std::string> duplicate =
            DuplicateKeyScan(text, {{"i:*"}, {"i:*", "k:topics", "i:*"}, {"i:*", "i:5", "i:*"}}).run()) {
        return *duplicate;
    }
    Reader r;
    std::vector<IndexModel> rows;
    read_list(r, parsed.value, rows, read_index_model);
    if (r.failed()) return r.error;
    return rows;
}

std::variant<ModelCatalog, std::string> read_model_catalog(std::string_view text) {
    qv::JsonParseResult parsed = qv::json_parse(text);
    if (parsed.error) return qv::json_error_text(*parsed.error);
    const JsonValue& doc = parsed.value;
    // The patterns are the document, each capability, its outputs by key or at position 7, and
    // each explanation. The maps `caps`, `explain` and `example` are left out on purpose of the
    // rule that a repeated map key keeps the later entry.
    if (std::optional<std::string> duplicate = DuplicateKeyScan(text, {{},
                                                                       {"k:caps", "k:*"},
                                                                       {"k:caps", "k:*", "k:outputs", "i:*"},
                                                                       {"k:caps", "k:*", "i:7", "i:*"},
                                                                       {"k:explain", "k:*"}})
                                                        .run()) {
        return *duplicate;
    }
    // read_record would accept an array here as well, so the document must be tested for an object
    // beforehand.
    if (doc.kind != JsonKind::Object) {
        Reader r;
        invalid_type(r, doc, "struct ModelCatalog");
        return r.error;
    }
    Reader r;
    ModelCatalog catalog;
    read_record(r, doc, "ModelCatalog",
                {{"id", true, [&](Reader& rr, const JsonValue& x) { read_text(rr, x, catalog.id); }},
                 {"dist", false, [&](Reader& rr, const JsonValue& x) { read_text(rr, x, catalog.dist); }},
                 {"display", true, [&](Reader& rr, const JsonValue& x) { read_text(rr, x, catalog.display); }},
                 {"version", false, [&](Reader& rr, const JsonValue& x) { read_text(rr, x, catalog.version); }},
                 {"caps", true, [&](Reader& rr, const JsonValue& x) { read_map(rr, x, catalog.caps, read_cap_data); }},
                 {"explain", false,
                  [&](Reader& rr, const JsonValue& x) { read_map(rr, x, catalog.explain, read_explain); }}});
    if (r.failed()) return r.error;
    return catalog;
}

// The map is keyed by std::string, hence the temporary copy of the key. The result points into the
// catalog, so it is good only while that entry lives, and it is null for an unknown key.
const CapData* find_cap(const ModelCatalog& catalog, std::string_view key) {
    auto it = catalog.caps.find(std::string(key));
    return it == catalog.caps.end() ? nullptr : &it->second;
}

// Explanations have a map of their own, so a key that find_cap knows may still give null here.
const Explain* find_explain(const ModelCatalog& catalog, std::string_view key) {
    auto it = catalog.explain.find(std::string(key));
    return it == catalog.explain.end() ? nullptr : &it->second;
}

}  // namespace desk
