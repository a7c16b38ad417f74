// Field readers of the pack document. A missing field or a value of another
// type reads as the field's default; only the expression fields can fail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/expr/expr.hpp"
#include "qv-engine/src/text/json.hpp"

namespace qv::pack_fields {

// The field, or JSON null when missing (also for a record that is not an object).
const JsonValue& field(const JsonValue& record, std::string_view key);

std::string text(const JsonValue& record, std::string_view key);
std::vector<std::string> text_list(const JsonValue& record, std::string_view key);
bool flag(const JsonValue& record, std::string_view key, bool fallback);
// Elements of an array field; empty for a missing field or a non-array.
const std::vector<JsonValue>& elements(const JsonValue& record, std::string_view key);

// A required expression-list field: not an array is "expected a list"; the
// first element that is not a tree fails with the tree reader's text.
ExprResult<std::vector<ExprNode>> expr_list(const JsonValue& record, std::string_view key);

}  // namespace qv::pack_fields
