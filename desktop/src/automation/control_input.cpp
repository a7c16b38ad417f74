/*
 * Moves control lines from a file descriptor to the window through a queue guarded by one mutex.
 * The reading loop joins chunks into lines, has each turned into a message that holds the text and
 * perhaps an error, and wakes the window after every message that was accepted. The window's side
 * takes messages without blocking. A refused send stops the reader at once; otherwise its last
 * message is End.
 */
#include "desktop/src/automation/control_input.hpp"

#include <cerrno>

#include <unistd.h>

#include "desktop/src/window/shell.hpp"
#include "qv-engine/src/platform/thread.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

bool ControlChannel::send(ControlInput input) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The flag is read under the same lock that close_receiver holds while it clears the queue, so
    // no message can be queued after the clearing.
    if (receiver_gone_) return false;
    inputs_.push_back(std::move(input));
    return true;
}

std::optional<ControlInput> ControlChannel::try_receive() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (inputs_.empty()) return std::nullopt;
    ControlInput input = std::move(inputs_.front());
    inputs_.pop_front();
    return input;
}

void ControlChannel::close_receiver() {
    std::lock_guard<std::mutex> lock(mutex_);
    receiver_gone_ = true;
    inputs_.clear();
}

namespace {

// Invalid bytes replaced by U+FFFD, so that the reply can quote the line.
std::string with_replacement_characters(std::string_view text, bool& valid) {
    std::string out;
    valid = true;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t start = pos;
        char32_t c = qv::utf8_next(text, pos);
        // A bad sequence and a correctly encoded U+FFFD both decode to the same character. Only
        // the source bytes tell them apart: EF BF BD is genuine and leaves the line valid.
        if (c == U'\uFFFD' && text.substr(start, 3) != "\xEF\xBF\xBD") valid = false;
        qv::utf8_append(out, c);
    }
    return out;
}

}  // namespace

// The line's message: the line, or why it cannot be a step.
ControlInput control_line_input(std::string line, bool too_long, std::size_t max_line_bytes) {
    ControlInput input;
    if (too_long) {
        // Cut at a character boundary so the quoted start stays readable.
        std::size_t keep = std::min<std::size_t>({line.size(), 80, max_line_bytes});
        // If byte 80 is the second byte of a two-byte character, the cut moves back to 79 and
        // drops that character whole.
        while (keep > 0 && keep < line.size() && qv::utf8_is_continuation(static_cast<unsigned char>(line[keep]))) {
            --keep;
        }
        bool valid = true;
        input.text = with_replacement_characters(std::string_view(line).substr(0, keep), valid) + "...";
        input.error = "the line is longer than " + std::to_string(max_line_bytes) +
                      " bytes (send one action a line; the line was dropped)";
        return input;
    }
    bool valid = true;
    input.text = with_replacement_characters(line, valid);
    if (!valid) input.error = "the line is not valid UTF-8 (send text in UTF-8)";
    return input;
}

void control_input_reader(int fd, ControlChannel& channel, Waker* waker, std::size_t max_line_bytes) {
    // Up to one byte past the cap is kept, for the "\r" of a "\r\n" ending;
    // anything beyond marks the line as too long and is dropped.
    std::string line;
    bool overflow = false;
    char buffer[1 << 14];
    auto deliver = [&](bool at_end_of_line) {
        // A "\r" counts as part of the ending only before a real newline. A last line without one
        // keeps it, and after an overflow the final byte kept is not the line's end.
        if (at_end_of_line && !overflow && !line.empty() && line.back() == '\r') line.pop_back();
        bool too_long = overflow || line.size() > max_line_bytes;
        bool sent = channel.send(control_line_input(std::move(line), too_long, max_line_bytes));
        // The string was moved from, so its content is unspecified until it is cleared for the
        // next line.
        line.clear();
        overflow = false;
        if (sent && waker != nullptr) waker->repaint();
        return sent;
    };
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the end, a read error, or a closed descriptor
        std::string_view chunk(buffer, static_cast<std::size_t>(n));
        while (!chunk.empty()) {
            std::size_t newline = chunk.find('\n');
            std::string_view piece = chunk.substr(0, newline);
            // With a cap of 10, a line that holds 4 bytes has room for 7 more, and one that holds
            // 11 has room for 0. The inner min keeps the unsigned subtraction from wrapping.
            std::size_t room = max_line_bytes + 1 - std::min(line.size(), max_line_bytes + 1);
            line.append(piece.substr(0, room));
            if (piece.size() > room) overflow = true;
            if (newline == std::string_view::npos) break;
            if (!deliver(true)) return;
            chunk.remove_prefix(newline + 1);
        }
    }
    // Input that ends without a newline still delivers its last line.
    if ((!line.empty() || overflow) && !deliver(false)) return;
    channel.send(ControlInput{ControlInput::Kind::End, {}, std::nullopt});
    if (waker != nullptr) waker->repaint();
}

void start_control_input_thread(std::shared_ptr<ControlChannel> channel, std::shared_ptr<Waker> waker) {
    std::optional<qv::Thread> thread = qv::spawn_thread({0, "control-input"}, [channel, waker] {
        control_input_reader(STDIN_FILENO, *channel, waker.get());
    });
    if (thread) {
        thread->detach();
    } else {
        // Without a reader nothing else would ever send End, and the session would wait for input
        // forever.
        channel->send(ControlInput{ControlInput::Kind::End, {}, std::nullopt});
    }
}

}  // namespace desk
