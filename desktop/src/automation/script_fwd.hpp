// What the command line needs of a script without its
// actions: the record settings, and the steps as their one-line texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desk {

struct Script;

struct RecordSetting {
    std::string file;        // the video file (may be empty)
    std::uint32_t fps = 30;  // 1 to 120
    float hold = 1.2f;       // default seconds of video held after each step, 0 to 600
    bool pointer = true;     // draw the pointer in the video
    bool frames = false;     // write frames only
    bool file_from_command_line = false;  // --record named the file: the user's own, allowed anywhere
};

// The `action_text` of every step, in order.
std::vector<std::string> script_step_texts(const Script& script);

}  // namespace desk
