// Test driver of the engine: one JSON request per line on standard input, one
// JSON reply per line on standard output, the engine's own answer text.
//
//   engine_driver [PACK.json]
//
//   {"compute": {"key": "...", "inputs": {"lat": 40, "FE": "3 km"}, "target": null}}
//   {"ask": "What is the northing of ...?"}
//   {"search": {"query": "utm zone", "limit": 5}}
//   {"figures": {"key": "...", "inputs": {...}, "clock": false, "budget": 120}}
//     -> the answer's figures: [{"slug", "kind", "title", "svg", "caption"}, ...]
//
// Without an argument the pack the program carries is used; a file argument
// loads a pack (test fixtures). Either way procedures run through the model's
// run function, so a capability whose body is attached answers as the
// program would, self-check included.
//
// Every line gets one reply: a line longer than kMaxLineBytes is answered
// with a refusal (its bytes are skipped, not kept), and a request with a list
// longer than the pack could ever accept is refused as soon as the reader
// passes the bound.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "geospatial-analytics/src/pack_data.hpp"
#include "geospatial-analytics/src/procedures/framework/native_dispatch.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/search/search.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/engine/domain_model.hpp"
#include "qv-engine/src/platform/heap.hpp"

namespace {

// At most this many inputs of a request are read; the rest are ignored.
constexpr std::size_t kMaxInputs = 64;

// The longest request line read; longer ones are refused.
constexpr std::size_t kMaxLineBytes = std::size_t{16} << 20;
// Room made for the next line before reading it, at most.
constexpr std::size_t kReservedLineBytes = std::size_t{1} << 20;

enum class LineRead { Line, TooLong, End };

// Lines of a file, read through a buffer of its own: a character at a time
// through stdio costs more than answering a request of thousands of
// numbers. read() gives what has arrived, so a client that waits for each
// reply before it sends the next line is answered at once.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}

    // The next line without its newline, kept only while it fits in `limit`
    // bytes; the rest of a longer line is read and dropped.
    LineRead next(std::string& line, std::size_t limit) {
        line.clear();
        bool too_long = false;
        for (;;) {
            if (at_ == filled_ && !refill()) {
                if (line.empty() && !too_long) return LineRead::End;
                return too_long ? LineRead::TooLong : LineRead::Line;
            }
            const char* start = buffer_.data() + at_;
            const std::size_t available = filled_ - at_;
            const auto* newline = static_cast<const char*>(std::memchr(start, '\n', available));
            const std::size_t length = newline ? static_cast<std::size_t>(newline - start) : available;
            const std::size_t room = limit - std::min(limit, line.size());
            line.append(start, std::min(length, room));
            too_long = too_long || length > room;
            at_ += length;
            if (newline) {
                ++at_;
                return too_long ? LineRead::TooLong : LineRead::Line;
            }
        }
    }

private:
    // False at the end of the input, or when it cannot be read further.
    bool refill() {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
            if (got > 0) {
                at_ = 0;
                filled_ = static_cast<std::size_t>(got);
                return true;
            }
            if (got < 0 && errno == EINTR) continue;
            return false;
        }
    }

    int fd_;
    std::vector<char> buffer_ = std::vector<char>(std::size_t{1} << 16);
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
};

// The capability search; a limit that is missing or not a whole number gives
// 20 hits at most, a negative one none.
std::string search(const qv::DomainModel& model, const qv::JsonValue& request) {
    std::int64_t limit = 20;
    if (const qv::JsonValue* n = qv::json_get(request, "limit")) limit = qv::json_number_i64(*n).value_or(20);
    return qv::find_capabilities(model.pack, qv::json_get_string(request, "query"),
                                 static_cast<std::size_t>(std::max<std::int64_t>(limit, 0)));
}

std::string unrecognized(const std::string& message) {
    return qv::answer_to_json(qv::answer_with_outcome(qv::kUnrecognizedFormat, message));
}

}  // namespace

int main(int argc, char** argv) {
    qv::keep_heap_between_requests();
    std::string pack_text;
    if (argc > 1) {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "engine_driver: cannot read %s\n", argv[1]);
            return 2;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        pack_text = ss.str();
    } else {
        pack_text = std::string(geo::model_pack_text());
    }
    qv::PackLoad load = qv::load_pack(pack_text);
    if (!load) {
        std::fprintf(stderr, "engine_driver: the pack does not load: %s\n", load.error.c_str());
        return 2;
    }
    qv::DomainModel model;
    model.pack = std::move(*load.pack);
    model.run = geo::run_native;

    const std::size_t max_entries = qv::request_entry_limit(model.pack);
    std::string line;
    LineReader input(STDIN_FILENO);
    for (LineRead read; (read = input.next(line, kMaxLineBytes)) != LineRead::End;) {
        if (read == LineRead::Line && line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string reply;
        qv::JsonParseResult parsed;
        if (read == LineRead::Line) {
            // Handed over, so that long lists of numbers keep their part of
            // the line rather than a copy; the next line gets as much room,
            // up to a mebibyte.
            const std::size_t room = std::min(line.size(), kReservedLineBytes);
            parsed = qv::read_request_line(std::make_shared<const std::string>(std::move(line)), max_entries);
            line = std::string();
            line.reserve(room);
        }
        if (read == LineRead::TooLong) {
            reply = unrecognized("the request line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
        } else if (parsed.error && parsed.error->over_limit) {
            reply = unrecognized("the request is too large: " + qv::json_error_text(*parsed.error) +
                                 "; no input takes that many");
        } else if (parsed.error) {
            reply = "{\"outcome\":\"UNRECOGNIZED_FORMAT\",\"message\":";
            qv::json_write_string(reply, "not a JSON request: " + qv::json_error_text(*parsed.error));
            reply += "}";
        } else if (const qv::JsonValue* request = qv::json_get(parsed.value, "compute")) {
            reply = qv::answer_compute_request(model, *request, kMaxInputs);
        } else if (const qv::JsonValue* question = qv::json_get(parsed.value, "ask");
                   question && question->kind == qv::JsonKind::String) {
            reply = qv::json_write(qv::answer_question(model, question->text));
        } else if (const qv::JsonValue* request = qv::json_get(parsed.value, "figures")) {
            reply = qv::figures_for_request(model, qv::json_write(*request));
        } else if (const qv::JsonValue* request = qv::json_get(parsed.value, "search")) {
            reply = search(model, *request);
        } else {
            reply = unrecognized(
                "expected one of: {\"compute\": <request>}, {\"ask\": \"<question>\"}, "
                "{\"figures\": <request>}, {\"search\": {\"query\": ..., \"limit\": N}}");
        }
        std::fwrite(reply.data(), 1, reply.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    return 0;
}
