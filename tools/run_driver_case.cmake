# Runs the engine driver on one request file and compares its output with the
# expected replies (a test case of tools/CMakeLists.txt).
if(PACK)
  set(args ${PACK})
endif()
execute_process(COMMAND ${DRIVER} ${args}
  INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE actual
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "engine_driver exited with ${status}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${INPUT}.actual "${actual}")
  message(FATAL_ERROR "replies differ from ${EXPECTED}:\n--- expected\n${expected}--- actual\n${actual}")
endif()
