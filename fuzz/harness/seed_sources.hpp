// Where the fuzz targets' seeds come from: the documented questions of the
// pack, the reading questions beside the repository, the string literals of
// the desktop's tests, the automation guide, and pasted data made here.
// Seeds are made at run time, so that no corpus is kept in the repository.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qv_fuzz {

// The source tree: QV_SOURCE_DIR when set, else the tree this was built from.
std::filesystem::path source_root();

// The whole file, or nothing when it cannot be read.
std::string file_text(const std::filesystem::path& path);

// Every text under the key "q" of the pack's documented forms
// (data/pack/forms_*.json); `with_checks`: the checks' rewrites too.
std::vector<std::string> documented_questions(bool with_checks);

// The "ask" of every line of the reading questions (*.jsonl), from
// QV_FUZZ_READING or the shared folder beside the tree; none when absent.
std::vector<std::string> reading_questions();

// Every string literal of a C++ file, escapes undone (raw literals too).
std::vector<std::string> string_literals(const std::string& cpp);

// String literals of the named test files of desktop/tests.
std::vector<std::string> desktop_test_literals(const std::vector<std::string>& files);

// Texts in backticks and the lines of fenced blocks of a Markdown file.
std::vector<std::string> markdown_snippets(const std::filesystem::path& path);

// Questions that paste data: tables, matrices and edge lists, with odd
// lines (empty lines, rules, a setting after a table, separators alone,
// summary rows, units in headers).
std::vector<std::string> pasted_data_questions();

}  // namespace qv_fuzz
