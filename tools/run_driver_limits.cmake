# The engine driver on requests too large to serve: each gets its own reply at
# once, and the line after it is still answered (a test of tools/CMakeLists.txt).
#   cmake -DDRIVER=<engine_driver> -DWORK=<folder> -P run_driver_limits.cmake
set(next_line "{\"compute\": {\"key\": \"geo_utm_zone\", \"inputs\": {\"lat\": 0, \"lon\": 179.99999999999997}}}\n")

# Runs the driver on `text` within 20 s; `out` receives its output.
function(run_driver name text out)
  file(WRITE ${WORK}/${name}.jsonl "${text}")
  execute_process(COMMAND ${DRIVER}
    INPUT_FILE ${WORK}/${name}.jsonl
    OUTPUT_VARIABLE replies
    RESULT_VARIABLE status
    TIMEOUT 20)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: engine_driver ended with ${status}")
  endif()
  set(${out} "${replies}" PARENT_SCOPE)
endfunction()

# One reply line per pattern, each matching it and at most 2000 bytes long.
# (Lines are cut by hand: replies hold brackets and semicolons, which CMake
# lists do not keep.)
function(expect_replies name replies)
  set(i 0)
  foreach(pattern ${ARGN})
    string(FIND "${replies}" "\n" end)
    if(end EQUAL -1)
      message(FATAL_ERROR "${name}: ${i} replies, expected more")
    endif()
    string(SUBSTRING "${replies}" 0 ${end} reply)
    math(EXPR next "${end} + 1")
    string(SUBSTRING "${replies}" ${next} -1 replies)
    if(NOT reply MATCHES "${pattern}" OR end GREATER 2000)
      string(SUBSTRING "${reply}" 0 400 shown)
      message(FATAL_ERROR "${name}: reply ${i} is ${shown} (${end} bytes), expected ${pattern}")
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  if(NOT replies STREQUAL "")
    message(FATAL_ERROR "${name}: more replies than expected")
  endif()
endfunction()

set(zone_60 "\"outcome\":\"SOLVED\".*\\[\"zone\",60,")

# A list of five million entries: refused once the reader passes the bound.
string(REPEAT "0," 5000000 zeros)
run_driver(long_list
  "{\"compute\": {\"key\": \"geo_geodesic_polygon_area\", \"inputs\": {\"lats\": [${zeros}0], \"lons\": [0, 1, 2], \"ellipsoid\": \"WGS84\"}}}\n${next_line}"
  replies)
expect_replies(long_list "${replies}"
  "UNRECOGNIZED_FORMAT.*the request is too large: more than [0-9]+ entries in all arrays and objects at line 1 column [0-9]+"
  "${zone_60}")

# The same list written as a text: refused on its count before any entry is read.
run_driver(long_text
  "{\"compute\": {\"key\": \"geo_geodesic_polygon_area\", \"inputs\": {\"lats\": \"${zeros}0\", \"lons\": [0, 1, 2], \"ellipsoid\": \"WGS84\"}}}\n${next_line}"
  replies)
expect_replies(long_text "${replies}" "INVALID_INPUT.*lats: allows at most 50 entries, got 5000001" "${zone_60}")

# A weights matrix of many rows, each within any bound on one list: the
# request is refused once its entries in all pass the bound (2800 x 2800 is
# 7.84 million), long before all of it is read.
string(REPEAT "0," 2799 row)
string(REPEAT "[${row}0]," 2799 rows)
run_driver(wide_weights
  "{\"compute\": {\"key\": \"geo_morans_i\", \"inputs\": {\"y\": [8, 6, 6, 3], \"W\": [${rows}[${row}0]], \"transform\": \"row\"}}}\n${next_line}"
  replies)
expect_replies(wide_weights "${replies}"
  "UNRECOGNIZED_FORMAT.*the request is too large: more than [0-9]+ entries in all arrays and objects" "${zone_60}")

# Within that bound, a 400 x 400 matrix for four values is refused on its
# row count, with the statistic's own words.
string(REPEAT "0," 399 row)
string(REPEAT "[${row}0]," 399 rows)
run_driver(weights_for_four
  "{\"compute\": {\"key\": \"geo_morans_i\", \"inputs\": {\"W\": [${rows}[${row}0]], \"y\": [8, 6, 6, 3], \"transform\": \"row\"}}}\n${next_line}"
  replies)
expect_replies(weights_for_four "${replies}"
  "INVALID_INPUT.*the weights matrix must be 4 x 4 \\(one row and column per observation\\)" "${zone_60}")

# A line past 16 MiB: answered with a refusal, its rest skipped.
string(REPEAT "x" 17000000 filler)
run_driver(long_line "{\"ask\": \"${filler}\"}\n${next_line}" replies)
expect_replies(long_line "${replies}"
  "UNRECOGNIZED_FORMAT.*the request line is longer than 16777216 bytes" "${zone_60}")

# A value of a megabyte is quoted in part.
string(REPEAT "k" 1000000 key)
run_driver(long_value
  "{\"compute\": {\"key\": \"${key}\", \"inputs\": {}}}\n{\"compute\": {\"key\": \"geo_dms_to_decimal\", \"inputs\": {\"degrees\": 1, \"minutes\": 2, \"seconds\": 3, \"hemisphere\": \"${key}\"}}}\n${next_line}"
  replies)
string(REPEAT "k" 200 quoted)
expect_replies(long_value "${replies}"
  "unknown capability '${quoted}\\.\\.\\.'" "hemisphere: one of N, S, E, W. got '${quoted}'\\.\\.\\." "${zone_60}")

# Blank lines get no reply, and the last line needs no newline.
string(STRIP "${next_line}" last_line)
run_driver(last_line "\n${next_line}\n  \t\n${last_line}" replies)
# (The first pattern holds no bracket: an open one would join it to the next in the list.)
expect_replies(last_line "${replies}" "\"outcome\":\"SOLVED\".*\"zone\",60," "${zone_60}")
