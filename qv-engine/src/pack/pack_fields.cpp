/*
 * Reads single fields of a JSON record, with a default in place of a missing or mistyped value.
 * The readers for flags, arrays and expression lists go through field, which yields JSON null when
 * nothing is found, so one kind test covers both cases. Only expr_list can report failure.
 */
#include "qv-engine/src/pack/pack_fields.hpp"

namespace qv::pack_fields {

namespace {
// field and elements return references, so their fallbacks must outlive the call; a local value
// would dangle.
const JsonValue kNull;
const std::vector<JsonValue> kNoElements;
}  // namespace

const JsonValue& field(const JsonValue& record, std::string_view key) {
    const JsonValue* v = json_get(record, key);
    return v ? *v : kNull;
}

std::string text(const JsonValue& record, std::string_view key) {
    return std::string(json_get_string(record, key));
}

std::vector<std::string> text_list(const JsonValue& record, std::string_view key) {
    std::vector<std::string> out;
    for (const JsonValue& item : elements(record, key)) {
        // Items of another type are dropped, so ["a", 1, "b"] gives two texts.
        if (item.kind == JsonKind::String) out.push_back(item.text);
    }
    return out;
}

bool flag(const JsonValue& record, std::string_view key, bool fallback) {
    const JsonValue& v = field(record, key);
    return v.kind == JsonKind::Bool ? v.boolean : fallback;
}

const std::vector<JsonValue>& elements(const JsonValue& record, std::string_view key) {
    const JsonValue& v = field(record, key);
    return v.kind == JsonKind::Array ? v.items : kNoElements;
}

ExprResult<std::vector<ExprNode>> expr_list(const JsonValue& record, std::string_view key) {
    const JsonValue& v = field(record, key);
    if (v.kind != JsonKind::Array) return ExprResult<std::vector<ExprNode>>::failure("expected a list");
    std::vector<ExprNode> out;
    out.reserve(v.items.size());
    for (const JsonValue& item : v.items) {
        ExprResult<ExprNode> node = read_expr_node(item);
        // The first bad item ends the list, and the items read so far are discarded.
        if (!node.ok) return ExprResult<std::vector<ExprNode>>::failure(std::move(node.error));
        out.push_back(std::move(node.value));
    }
    return ExprResult<std::vector<ExprNode>>::success(std::move(out));
}

}  // namespace qv::pack_fields
