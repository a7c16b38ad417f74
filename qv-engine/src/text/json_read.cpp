// The JSON reader.
//
// The reader is iterative (an explicit stack of open containers), so nesting
// depth costs heap, not stack; kJsonMaxDepth bounds it. Positions are turned
// into line and column only when an error is reported. The numbers of number
// blocks are read by text/json_number_scan.hpp.
#include "qv-engine/src/text/json.hpp"

#include "qv-engine/src/text/json_number_scan.hpp"
#include "qv-engine/src/text/utf8.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

// [SECTION] Reader

namespace {

using namespace json_number_scan;

// Objects with more members than this are checked for repeated keys through
// a hash index instead of pairwise comparison.
constexpr std::size_t kIndexedObjectSize = 16;

// A container being read: its children so far sit at the end of the
// reader's scratch stacks, from `start` on.
struct OpenContainer {
    JsonKind kind;
    std::size_t start;
};

inline bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}


// Length of the well-formed UTF-8 sequence at p (lead byte >= 0x80), or 0.
// Rejects overlong forms, surrogates and code points above U+10FFFF.
std::size_t utf8_sequence_length(const unsigned char* p, const unsigned char* end) {
    unsigned char c = p[0];
    auto cont = [&](std::size_t i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && p[1] < 0xA0) return 0;  // overlong
        if (c == 0xED && p[1] > 0x9F) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && p[1] < 0x90) return 0;  // overlong
        if (c == 0xF4 && p[1] > 0x8F) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

class Reader {
public:
    explicit Reader(std::string_view text, std::size_t max_entries = SIZE_MAX,
                    const std::vector<std::string>* number_blocks_at = nullptr,
                    std::shared_ptr<const std::string> shared_text = nullptr)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), max_entries_(max_entries),
          number_blocks_at_(number_blocks_at && !number_blocks_at->empty() ? number_blocks_at : nullptr),
          shared_text_(shared_text && shared_text->data() == text.data() && shared_text->size() == text.size()
                           ? std::move(shared_text)
                           : nullptr) {}

    JsonParseResult run() {
        JsonParseResult result;
        if (!read_document(result.value)) {
            result.value = JsonValue{};
            result.error = make_error();
        }
        return result;
    }

private:
    const char* begin_;
    const char* p_;
    const char* end_;
    const char* error_at_ = nullptr;
    const char* error_what_ = nullptr;
    std::vector<OpenContainer> stack_;
    std::size_t max_entries_;
    // Entries of every array and object so far: many rows of a few thousand
    // numbers each pass any bound on one container, not this count.
    std::size_t entries_read_ = 0;
    std::string limit_what_;  // the text of an over-limit error
    bool over_limit_ = false;
    const std::vector<std::string>* number_blocks_at_;
    std::shared_ptr<const std::string> shared_text_;  // the text read, when shared

    bool fail(const char* what, const char* at) {
        error_what_ = what;
        error_at_ = at;
        return false;
    }

    JsonError make_error() const {
        JsonError e;
        e.what = error_what_;
        e.over_limit = over_limit_;
        std::uint32_t line = 1, column = 1;
        for (const char* q = begin_; q < error_at_; ++q) {
            if (*q == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(*q) & 0xC0) != 0x80) {
                ++column;
            }
        }
        e.line = line;
        e.column = column;
        return e;
    }

    void skip_space() {
        while (p_ < end_ && is_space(*p_)) ++p_;
    }

    // Children of open containers are gathered on two scratch stacks shared
    // by all levels and moved into an exactly sized vector when their
    // container closes; this avoids growing every container's own vector.
    std::vector<JsonValue> scratch_items_;
    std::vector<JsonMember> scratch_members_;

    // Where the next value goes: the document itself, a new array element, or
    // the member whose key was just read.
    JsonValue& next_slot(JsonValue& root) {
        if (stack_.empty()) return root;
        if (stack_.back().kind == JsonKind::Array) return scratch_items_.emplace_back();
        return scratch_members_.back().value;
    }

    JsonValue close_container() {
        OpenContainer open = stack_.back();
        stack_.pop_back();
        JsonValue v;
        v.kind = open.kind;
        if (open.kind == JsonKind::Array) {
            auto first = scratch_items_.begin() + static_cast<std::ptrdiff_t>(open.start);
            v.items.reserve(static_cast<std::size_t>(scratch_items_.end() - first));
            std::move(first, scratch_items_.end(), std::back_inserter(v.items));
            scratch_items_.erase(first, scratch_items_.end());
        } else {
            auto first = scratch_members_.begin() + static_cast<std::ptrdiff_t>(open.start);
            collect_members(first, scratch_members_.end(), v.members);
            scratch_members_.erase(first, scratch_members_.end());
        }
        return v;
    }

    // A repeated key keeps its first position and takes the later value.
    static void collect_members(std::vector<JsonMember>::iterator first,
                                std::vector<JsonMember>::iterator last, std::vector<JsonMember>& out) {
        std::size_t count = static_cast<std::size_t>(last - first);
        out.reserve(count);
        if (count <= kIndexedObjectSize) {
            for (auto it = first; it != last; ++it) {
                JsonMember* same = nullptr;
                for (JsonMember& m : out) {
                    if (m.key == it->key) {
                        same = &m;
                        break;
                    }
                }
                if (same != nullptr) {
                    same->value = std::move(it->value);
                } else {
                    out.push_back(std::move(*it));
                }
            }
            return;
        }
        // Views into `out`'s keys stay valid: `out` was reserved and never grows past it.
        std::unordered_map<std::string_view, std::size_t> index;
        index.reserve(count);
        for (auto it = first; it != last; ++it) {
            auto found = index.find(it->key);
            if (found != index.end()) {
                out[found->second].value = std::move(it->value);
                continue;
            }
            out.push_back(std::move(*it));
            index.emplace(out.back().key, out.size() - 1);
        }
    }

    bool read_document(JsonValue& root) {
        for (;;) {
            // A value starts here: a scalar is read into its slot at once, a
            // container is opened.
            skip_space();
            if (p_ == end_) return fail("expected value", p_);
            if (!stack_.empty() && entries_read_++ == max_entries_) {
                limit_what_ = "more than " + std::to_string(max_entries_) + " entries in all arrays and objects";
                over_limit_ = true;
                return fail(limit_what_.c_str(), p_);
            }
            char c = *p_;
            BlockRead block = c == '[' && number_block_here() ? read_number_block(next_slot(root)) : BlockRead::NotBlock;
            if (block == BlockRead::Failed) return false;
            if (block == BlockRead::Read) {
                // complete: on to its separator
            } else if (c == '{' || c == '[') {
                if (stack_.size() >= kJsonMaxDepth) return fail("nesting too deep", p_);
                ++p_;
                bool is_object = c == '{';
                stack_.push_back(OpenContainer{is_object ? JsonKind::Object : JsonKind::Array,
                                               is_object ? scratch_members_.size() : scratch_items_.size()});
                skip_space();
                if (p_ < end_ && *p_ == (is_object ? '}' : ']')) {
                    ++p_;
                    JsonValue v = close_container();
                    next_slot(root) = std::move(v);
                } else if (is_object) {
                    if (!read_key()) return false;
                    continue;
                } else {
                    continue;
                }
            } else if (!read_scalar(next_slot(root))) {
                return false;
            }

            // After a complete value: a separator continues its container, a
            // closing bracket completes the container as a value of its own.
            for (;;) {
                skip_space();
                if (stack_.empty()) {
                    if (p_ != end_) return fail("trailing characters", p_);
                    return true;
                }
                bool is_array = stack_.back().kind == JsonKind::Array;
                if (p_ < end_ && *p_ == ',') {
                    ++p_;
                    if (!is_array && !read_key()) return false;
                    break;
                }
                if (p_ < end_ && *p_ == (is_array ? ']' : '}')) {
                    ++p_;
                    JsonValue v = close_container();
                    next_slot(root) = std::move(v);
                    continue;
                }
                return fail(is_array ? "expected ',' or ']'" : "expected ',' or '}'", p_);
            }
        }
    }

    // [SECTION] Number blocks

    // Whether an array starting here is a member value of the object at
    // number_blocks_at_: every open container an object, each reached
    // through the member of that name.
    bool number_block_here() const {
        if (!number_blocks_at_ || stack_.size() != number_blocks_at_->size() + 1) return false;
        if (stack_.size() + 2 >= kJsonMaxDepth) return false;
        for (const OpenContainer& open : stack_) {
            if (open.kind != JsonKind::Object) return false;
        }
        for (std::size_t level = 0; level < number_blocks_at_->size(); ++level) {
            // The member an open object is reading is the last one it gave
            // before the next level opened.
            if (scratch_members_[stack_[level + 1].start - 1].key != (*number_blocks_at_)[level]) return false;
        }
        return true;
    }

    // Counts one entry as read_document does; past the bound, the error it
    // gives at the same place (everything before was read as it reads it).
    bool count_block_entry() {
        if (entries_read_++ != max_entries_) [[likely]] return true;
        return entry_limit_passed();
    }
    [[gnu::noinline]] bool entry_limit_passed() {
        limit_what_ = "more than " + std::to_string(max_entries_) + " entries in all arrays and objects";
        over_limit_ = true;
        return fail(limit_what_.c_str(), p_);
    }

    // The compact text of a block is the source without its white space:
    // runs between white space are copied whole.
    // Runs go to a scratch buffer as large as the rest of the text (no
    // block is longer), made once a reader and copied out when the block
    // is complete: far cheaper than growing a string run by run.
    struct BlockText {
        char* out;
        const char* run;
    };
    std::unique_ptr<char[]> block_scratch_;
    BlockText start_block_text() {
        if (!block_scratch_) block_scratch_.reset(new char[static_cast<std::size_t>(end_ - p_) + kRunSlack]);
        return BlockText{block_scratch_.get(), p_};
    }
    // Runs of up to this length are copied as a whole 32 bytes (two moves,
    // no call): the scratch has this much room past its end, and the
    // source must have 32 bytes from the run's start.
    static constexpr std::size_t kRunSlack = 32;
    static void copy_short_run(BlockText& text, const char* run_end) {
        const auto length = static_cast<std::size_t>(run_end - text.run);
        if (length > kRunSlack) {
            copy_run(text, run_end);
            return;
        }
        std::memcpy(text.out, text.run, kRunSlack);
        text.out += length;
    }
    static void copy_run(BlockText& text, const char* run_end) {
        const auto length = static_cast<std::size_t>(run_end - text.run);
        std::memcpy(text.out, text.run, length);
        text.out += length;
    }
    void skip_block_space(BlockText& text) {
        if (p_ == end_ || !is_space(*p_)) return;
        copy_run(text, p_);
        skip_space();
        text.run = p_;
    }

    // A number at p_ in JSON syntax, read into `block`; p_ after it. False,
    // with nothing reported, for anything else.
    bool read_block_number(JsonNumbers& block) {
        double x = 0;
        const char* after = read_request_number(p_, end_, x);
        if (!after) return false;
        p_ = after;
        block.finite = block.finite && std::isfinite(x);
        block.values.push_back(x);
        return true;
    }

    // p_ at a number: the run of short decimals each followed by a comma
    // (and a space, as many writers put it); p_ after the last comma or
    // space taken. The commas of 64 bytes are found at once, and each
    // number is read back from its comma, so the next number need not wait
    // for its digits. A number that is not a short decimal ending exactly
    // at its comma (other white space, anything unusual) is left to the
    // caller, as is the entry past the bound.
    void read_numbers_before_commas(JsonNumbers& block, BlockText& text) {
        const char* p = p_;
        // 64 bytes to look in, and 32 more: a number at their end and a run copied whole.
        // Digits are read back up to 16 bytes before a number.
        while (end_ - p >= 96 && p - begin_ >= 16) {
            const char* chunk = p;
            for (std::uint64_t commas = comma_bits_within_64(chunk); commas != 0; commas &= commas - 1) {
                const char* comma = chunk + std::countr_zero(commas);
                ShortDecimal number;
                if (entries_read_ == max_entries_ || !short_decimal_before(p, comma, number)) {
                    p_ = p;
                    return;
                }
                ++entries_read_;
                block.values.push_back(short_decimal_value(number.w, number.places, number.negative));
                p = comma + 1;
                if (*p == ' ') {
                    copy_short_run(text, p);
                    text.run = ++p;
                }
            }
            if (p == chunk) break;  // no comma in 64 bytes
        }
        p_ = p;
    }

    // p_ after a "[" and white space: numbers up to the closing "]". An
    // empty list is no block. Entries are counted where read_document counts
    // them: at each item's start, and not at the end of the text, which is
    // "expected value" first.
    bool read_block_numbers(JsonNumbers& block, BlockText& text) {
        if (p_ < end_ && *p_ == ']') return false;
        for (;;) {
            read_numbers_before_commas(block, text);
            skip_block_space(text);
            if (p_ == end_ || !count_block_entry() || !read_block_number(block)) return false;
            skip_block_space(text);
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            skip_block_space(text);
        }
    }

    enum class BlockRead { Read, NotBlock, Failed };

    // p_ at "[": the array as a number block into `slot`. When it is not
    // one, nothing is kept and the reader is back where it was, to read the
    // array as usual. Failed: the entry bound was passed inside it.
    BlockRead read_number_block(JsonValue& slot) {
        const char* open = p_;
        const std::size_t entries_before = entries_read_;
        auto block = std::make_shared<JsonNumbers>();
        BlockText text = start_block_text();
        ++p_;
        skip_block_space(text);
        bool complete = false;
        if (p_ < end_ && *p_ == '[') {
            block->rows = true;
            for (;;) {
                if (!count_block_entry()) break;
                ++p_;
                skip_block_space(text);
                if (!read_block_numbers(*block, text)) break;
                block->row_ends.push_back(block->values.size());
                skip_block_space(text);
                if (p_ < end_ && *p_ == ']') {
                    ++p_;
                    complete = true;
                    break;
                }
                if (p_ == end_ || *p_ != ',') break;
                ++p_;
                skip_block_space(text);
                if (p_ == end_ || *p_ != '[') break;
            }
        } else {
            complete = read_block_numbers(*block, text);
        }
        if (over_limit_) return BlockRead::Failed;
        if (!complete) {
            p_ = open;
            entries_read_ = entries_before;
            return BlockRead::NotBlock;
        }
        if (text.out != block_scratch_.get()) {
            copy_run(text, p_);
            block->set_text(std::string(block_scratch_.get(), text.out));
        } else if (shared_text_) {
            // Written without white space: the source as it stands.
            block->set_text(shared_text_, static_cast<std::size_t>(text.run - begin_),
                            static_cast<std::size_t>(p_ - text.run));
        } else {
            block->set_text(std::string(text.run, p_));
        }
        slot.kind = JsonKind::Array;
        slot.numbers = std::move(block);
        return BlockRead::Read;
    }

    // Reads `"key" :` into a new member of the open object.
    bool read_key() {
        skip_space();
        if (p_ == end_ || *p_ != '"') return fail("expected string key", p_);
        JsonMember& m = scratch_members_.emplace_back();
        if (!read_string(m.key)) return false;
        skip_space();
        if (p_ == end_ || *p_ != ':') return fail("expected ':'", p_);
        ++p_;
        return true;
    }

    // `value` is a fresh null value.
    bool read_scalar(JsonValue& value) {
        char c = *p_;
        if (c == '"') {
            value.kind = JsonKind::String;
            return read_string(value.text);
        }
        if (c == '-' || is_digit(c)) {
            value.kind = JsonKind::Number;
            return read_number(value.text);
        }
        if (c == 't' || c == 'f' || c == 'n') {
            const char* word = c == 't' ? "true" : c == 'f' ? "false" : "null";
            std::size_t len = std::strlen(word);
            if (static_cast<std::size_t>(end_ - p_) < len || std::memcmp(p_, word, len) != 0) {
                return fail("invalid literal", p_);
            }
            p_ += len;
            value.kind = c == 'n' ? JsonKind::Null : JsonKind::Bool;
            value.boolean = c == 't';
            return true;
        }
        return fail("expected value", p_);
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, kept as written.
    bool read_number(std::string& text) {
        const char* start = p_;
        if (*p_ == '-') ++p_;
        if (p_ == end_ || !is_digit(*p_)) return fail("invalid number", p_);
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ < end_ && is_digit(*p_)) ++p_;
        }
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            if (p_ == end_ || !is_digit(*p_)) return fail("invalid number", p_);
            while (p_ < end_ && is_digit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !is_digit(*p_)) return fail("invalid number", p_);
            while (p_ < end_ && is_digit(*p_)) ++p_;
        }
        text.assign(start, p_);
        return true;
    }

    // p_ at the opening quotation mark; leaves p_ after the closing one.
    bool read_string(std::string& out) {
        const char* open_quote = p_;
        ++p_;
        for (;;) {
            // Copy the run of plain ASCII characters in one go.
            const char* run = p_;
            while (p_ < end_) {
                unsigned char c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p_;
            }
            out.append(run, p_);
            if (p_ == end_) return fail("unterminated string", open_quote);
            unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c == '\\') {
                if (!read_escape(out)) return false;
            } else if (c < 0x20) {
                return fail("control character in string", p_);
            } else {
                auto* u = reinterpret_cast<const unsigned char*>(p_);
                std::size_t len = utf8_sequence_length(u, reinterpret_cast<const unsigned char*>(end_));
                if (len == 0) return fail("invalid UTF-8 in string", p_);
                out.append(p_, len);
                p_ += len;
            }
        }
    }

    bool read_hex4(std::uint32_t& cp) {
        if (end_ - p_ < 4) return fail("invalid unicode escape", p_);
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            int h = hex_value(p_[i]);
            if (h < 0) return fail("invalid unicode escape", p_ + i);
            cp = cp * 16 + static_cast<std::uint32_t>(h);
        }
        p_ += 4;
        return true;
    }

    // p_ at the reverse solidus.
    bool read_escape(std::string& out) {
        const char* escape = p_;
        ++p_;
        if (p_ == end_) return fail("unterminated string", escape);
        char c = *p_++;
        switch (c) {
            case '"': out.push_back('"'); return true;
            case '\\': out.push_back('\\'); return true;
            case '/': out.push_back('/'); return true;
            case 'b': out.push_back('\b'); return true;
            case 'f': out.push_back('\f'); return true;
            case 'n': out.push_back('\n'); return true;
            case 'r': out.push_back('\r'); return true;
            case 't': out.push_back('\t'); return true;
            case 'u': break;
            default: return fail("invalid escape", escape);
        }
        std::uint32_t cp = 0;
        if (!read_hex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("lone surrogate in unicode escape", escape);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate must be followed by an escaped low one.
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') {
                return fail("lone surrogate in unicode escape", escape);
            }
            p_ += 2;
            std::uint32_t low = 0;
            if (!read_hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return fail("lone surrogate in unicode escape", escape);
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        utf8_append(out, static_cast<char32_t>(cp));
        return true;
    }
};

}  // namespace

JsonParseResult json_parse(std::string_view text) { return Reader(text).run(); }

JsonParseResult json_parse(std::string_view text, std::size_t max_entries) {
    return Reader(text, max_entries).run();
}

JsonParseResult json_parse(std::string_view text, const JsonReadOptions& options) {
    return Reader(text, options.max_entries, &options.number_blocks_at, options.shared_text).run();
}

void JsonNumbers::set_text(std::string text) {
    own_text_ = std::move(text);
    shared_text_.reset();
}

void JsonNumbers::set_text(std::shared_ptr<const std::string> shared, std::size_t at, std::size_t size) {
    own_text_.clear();
    shared_text_ = std::move(shared);
    text_at_ = at;
    text_size_ = size;
}

const JsonValue& JsonNumbers::tree() const {
    if (!tree_) tree_ = std::make_unique<JsonValue>(json_parse(text()).value);
    return *tree_;
}

}  // namespace qv
