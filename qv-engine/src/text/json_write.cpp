// The JSON writer: compact text, strings escaped as JSON requires, numbers
// in their shortest form that reads back to the same double.
#include "qv-engine/src/text/json.hpp"

#include "qv-engine/src/text/num.hpp"

#include <cmath>
#include <cstring>

#include "qv-engine/src/text/utf8.hpp"

namespace qv {

// [SECTION] Writing values

namespace {

// Writes through a raw pointer into a string grown ahead of need, instead of
// one push_back per character; the string is cut to length when done.
class Writer {
    static constexpr std::size_t kGrowStep = 256;

public:
    explicit Writer(std::string& out) : out_(out), pos_(out.size()) {}
    ~Writer() { out_.resize(pos_); }

    // Room for n more characters; the returned pointer is valid until the next call.
    // Grows by a fixed step past the need, not by the string's size: a caller
    // appending many small writes to one long buffer must not pay for (and
    // zero-fill) the whole buffer again on each write. std::string's own
    // capacity doubling keeps reallocation amortised.
    char* room(std::size_t n) {
        if (pos_ + n > out_.size()) out_.resize(pos_ + n + kGrowStep);
        return out_.data() + pos_;
    }
    void put(char c) {
        *room(1) = c;
        ++pos_;
    }
    void put(std::string_view s) {
        std::memcpy(room(s.size()), s.data(), s.size());
        pos_ += s.size();
    }

    void string(std::string_view s) {
        static constexpr char kHex[] = "0123456789abcdef";
        // Every byte expands to at most six ("\u00xx").
        char* q = room(s.size() * 6 + 2);
        char* start = q;
        *q++ = '"';
        for (std::size_t i = 0; i < s.size();) {
            const char ch = s[i];
            unsigned char c = static_cast<unsigned char>(ch);
            if (c >= 0x80) {
                // JSON text is UTF-8: a byte that starts no whole sequence
                // (a text cut inside a character, bytes pasted raw) is
                // written as U+FFFD, so what is written always reads back.
                std::size_t next = i;
                const char32_t cp = utf8_next(s, next);
                if (cp == 0xFFFD && s.substr(i, 3) != "\xEF\xBF\xBD") {
                    for (char e : std::string_view("\\ufffd")) *q++ = e;
                } else {
                    for (std::size_t k = i; k < next; ++k) *q++ = s[k];
                }
                i = next;
                continue;
            }
            ++i;
            if (c >= 0x20 && c != '"' && c != '\\') {
                *q++ = ch;
                continue;
            }
            *q++ = '\\';
            switch (c) {
                case '"': *q++ = '"'; break;
                case '\\': *q++ = '\\'; break;
                case '\b': *q++ = 'b'; break;
                case '\f': *q++ = 'f'; break;
                case '\n': *q++ = 'n'; break;
                case '\r': *q++ = 'r'; break;
                case '\t': *q++ = 't'; break;
                default:
                    *q++ = 'u';
                    *q++ = '0';
                    *q++ = '0';
                    *q++ = kHex[c >> 4];
                    *q++ = kHex[c & 0xF];
            }
        }
        *q++ = '"';
        pos_ += static_cast<std::size_t>(q - start);
    }

    void value(const JsonValue& v) {
        switch (v.kind) {
            case JsonKind::Null: put("null"); return;
            case JsonKind::Bool: put(v.boolean ? "true" : "false"); return;
            case JsonKind::Number: put(v.text); return;
            case JsonKind::String: string(v.text); return;
            case JsonKind::Array: {
                if (v.numbers) {
                    put(v.numbers->text());
                    return;
                }
                put('[');
                for (std::size_t i = 0; i < v.items.size(); ++i) {
                    if (i > 0) put(',');
                    value(v.items[i]);
                }
                put(']');
                return;
            }
            case JsonKind::Object: {
                put('{');
                for (std::size_t i = 0; i < v.members.size(); ++i) {
                    if (i > 0) put(',');
                    string(v.members[i].key);
                    put(':');
                    value(v.members[i].value);
                }
                put('}');
                return;
            }
        }
    }

private:
    std::string& out_;
    std::size_t pos_;
};

}  // namespace

void json_write_string(std::string& out, std::string_view s) { Writer(out).string(s); }

void json_write_to(std::string& out, const JsonValue& v) { Writer(out).value(v); }

std::string json_write(const JsonValue& v) {
    std::string out;
    json_write_to(out, v);
    return out;
}

void json_write_f64(std::string& out, double x) {
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    char buf[kShortestFloatTextMax];
    out.append(buf, shortest_float_text(x, FloatStyle::Json, buf));
}

std::string json_float_text(double x) {
    std::string out;
    json_write_f64(out, x);
    return out;
}

}  // namespace qv
