# The bounded run of a target with a planted slow input (300 ms of CPU):
# under a limit of 100 ms it fails, naming the input and writing it out
# whole; under a limit of 3000 ms the same run passes. A run whose time
# runs out among the seeds stops there, says so and still passes: a loaded
# machine runs fewer inputs rather than fail its test's time.
#   cmake -DREPLAY=<fuzz_replay_slow_plant> -DWORK=<folder> -P slow_input_test.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(written "${WORK}/fuzz-crash-slow_plant.bin")

execute_process(COMMAND ${CMAKE_COMMAND} -E env QV_FUZZ_INPUT_MS=100 "${REPLAY}" --mutations 0
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "the run passed over an input slower than its limit:\n${out}${err}")
endif()
if(NOT err MATCHES "slow input: still running after 100 ms of CPU")
  message(FATAL_ERROR "the run did not say the input was slow:\n${err}")
endif()
if(NOT err MATCHES "stopped on this input[^\n]*:\nslow: 300 ms of CPU\n")
  message(FATAL_ERROR "the run did not name the slow input:\n${err}")
endif()
if(NOT EXISTS "${written}")
  message(FATAL_ERROR "the slow input was not written out")
endif()
file(READ "${written}" input)
if(NOT input STREQUAL "slow: 300 ms of CPU")
  message(FATAL_ERROR "the input written out is '${input}', not the slow one")
endif()

file(REMOVE "${written}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env QV_FUZZ_INPUT_MS=3000 "${REPLAY}" --mutations 0
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR EXISTS "${written}")
  message(FATAL_ERROR "the run failed under a limit its inputs keep:\n${out}${err}")
endif()
if(NOT out MATCHES "slowest input [0-9]+ ms of CPU \\(limit 3000 ms\\)")
  message(FATAL_ERROR "the run did not say its slowest input:\n${out}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env QV_FUZZ_INPUT_MS=3000 "${REPLAY}" --mutations 1000000000 --seconds 0.1
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the run with a time failed:\n${out}${err}")
endif()
if(NOT out MATCHES "ran out after 2 of 3 seeds" OR NOT out MATCHES "2 seeds and 0 mutations run"
   OR NOT out MATCHES "ran out after 0 of 1000000000 mutations" OR NOT out MATCHES "slowest input [3-9][0-9][0-9] ms of CPU")
  message(FATAL_ERROR "the run went on past its time, or did not say where it stopped:\n${out}")
endif()
