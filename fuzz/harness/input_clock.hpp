// The time limit of one input. A fuzz target's work on one input is timed
// in the process's CPU time, so that a loaded machine or a niced run does not
// make an input slow; an input still running at the limit is a finding, said
// on standard error and ended by abort() like any other, so that libFuzzer
// keeps it as an artifact and the bounded run writes it out.
#pragma once

#include <cstdint>

namespace qv_fuzz {

// What one question may take to be read on this machine's CPU, in an
// optimized build without the sanitizers.
inline constexpr std::uint32_t kReadingBudgetMs = 100;

// The limit of one input: QV_FUZZ_INPUT_MS when it is a positive number,
// else the limit this build was made with (the reading budget times the
// slowdown of the build's checks).
std::uint32_t input_limit_ms();

// CPU time the process has used, in milliseconds.
double process_cpu_ms();

// Arms the watchdog over one input; the end of the scope disarms it. Not
// nested: one input at a time.
class InputClock {
public:
    explicit InputClock(std::uint32_t limit_ms);
    ~InputClock();
    InputClock(const InputClock&) = delete;
    InputClock& operator=(const InputClock&) = delete;

    // CPU milliseconds since the clock was armed.
    double elapsed_ms() const;

private:
    double start_ms_;
};

// Disarms the watchdog of an input left by a jump out of its scope.
void disarm_input_watchdog();

}  // namespace qv_fuzz
