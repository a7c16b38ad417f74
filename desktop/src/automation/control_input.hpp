// Control mode's input: the thread "control-input" reads standard input line
// by line and hands each line to the window through a channel. A line past
// the length cap or not in UTF-8 still arrives, marked with its error, so
// that the runner answers it like any other step.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace desk {

class Waker;

// The longest control line taken; the rest of a longer one is dropped.
inline constexpr std::size_t kMaxControlLineBytes = std::size_t{64} << 10;

struct ControlInput {
    enum class Kind : unsigned char { Line, End } kind = Kind::Line;
    std::string text;                  // the line without its line ending (cut short when too long)
    std::optional<std::string> error;  // the line cannot be a step: why
};

// Unbounded; the reading thread sends, the window receives without blocking.
class ControlChannel {
public:
    // False when the window's side has gone.
    bool send(ControlInput input);
    std::optional<ControlInput> try_receive();
    // The window's side is gone: later sends fail.
    void close_receiver();

private:
    std::mutex mutex_;
    std::deque<ControlInput> inputs_;
    bool receiver_gone_ = false;
};

// One line as it arrives (without its line ending): the text, with invalid
// bytes replaced so that a reply can quote it, or why it cannot be a step.
ControlInput control_line_input(std::string line, bool too_long, std::size_t max_line_bytes = kMaxControlLineBytes);

// Reads `fd` to its end: one Line per line ("\n" removed, and a "\r" before
// it), then End. An interrupted read is retried; a read error or a closed
// descriptor counts as the end. Returns at once when the window has gone.
void control_input_reader(int fd, ControlChannel& channel, Waker* waker,
                          std::size_t max_line_bytes = kMaxControlLineBytes);

// Starts the detached thread "control-input" over standard input.
void start_control_input_thread(std::shared_ptr<ControlChannel> channel, std::shared_ptr<Waker> waker);

}  // namespace desk
