// coerce_input: one request value to the type its input declares.
#include "qv-engine/src/coerce/coerce.hpp"
#include "qv-engine/src/text/message_text.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/py/pyre.hpp"
#include "qv-engine/src/py/text.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

CoerceResult accept(TypedInput input) { return CoerceResult{std::move(input), {}}; }
CoerceResult refuse(std::string message) { return CoerceResult{std::nullopt, std::move(message)}; }
// The value does not have the shape of the declared type; the caller words it.
CoerceResult refuse_shape() { return CoerceResult{std::nullopt, {}}; }

std::string trimmed_lower_text(const InputValue& value) {
    return uni_lower(uni_trim_white_space(input_value_to_text(value)));
}

bool is_json(const InputValue& value, JsonKind kind) {
    return value.kind() == InputValue::Kind::Json && value.as_json().kind == kind;
}

// Length limits of texts, vectors and edges.
std::optional<std::string> length_refusal(const ProcedureInput& in, std::uint64_t n) {
    if (in.min_length && n < *in.min_length) {
        return in.symbol + ": needs at least " + std::to_string(*in.min_length) + " entries, got " + std::to_string(n);
    }
    if (in.max_length && n > *in.max_length) {
        return in.symbol + ": allows at most " + std::to_string(*in.max_length) + " entries, got " + std::to_string(n);
    }
    return std::nullopt;
}

// The upper limit alone, for a count known before the entries are read: a
// list far past its bound is refused before any work on its entries.
std::optional<std::string> over_length_refusal(const ProcedureInput& in, std::uint64_t n) {
    if (in.max_length && n > *in.max_length) return length_refusal(in, n);
    return std::nullopt;
}

// [SECTION] Choice, boolean, integer, text

CoerceResult coerce_choice(const ProcedureInput& in, const InputValue& value) {
    std::string t = trimmed_lower_text(value);
    for (const std::string& choice : in.choices) {
        if (uni_lower(choice) == t) return accept(TypedInput::text(choice));
    }
    std::string listed;
    for (std::size_t i = 0; i < in.choices.size(); ++i) {
        if (i) listed += ", ";
        listed += in.choices[i];
    }
    return refuse(in.symbol + ": one of " + listed + "; got " + input_value_literal(value));
}

CoerceResult coerce_boolean(const ProcedureInput& in, const InputValue& value) {
    if (is_json(value, JsonKind::Bool)) return accept(TypedInput::boolean(value.as_json().boolean));
    std::string t = trimmed_lower_text(value);
    if (t == "1" || t == "true" || t == "yes") return accept(TypedInput::boolean(true));
    if (t == "0" || t == "false" || t == "no") return accept(TypedInput::boolean(false));
    return refuse(in.symbol + ": expected true or false, got " + input_value_literal(value));
}

// An optional single sign ("+", "-", U+2212), a digit, then digits, "," and
// "_": the text with the separators removed and "-" for U+2212; nothing when
// the text does not look like an integer.
std::optional<std::string> integer_looking_text(std::string_view text) {
    static constexpr std::string_view kMinusSign = "\xE2\x88\x92";
    std::string_view t = uni_trim_white_space(text);
    std::string out;
    if (t.substr(0, kMinusSign.size()) == kMinusSign) {
        out += '-';
        t.remove_prefix(kMinusSign.size());
    } else if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        out += t.front();
        t.remove_prefix(1);
    }
    if (t.empty() || t.front() < '0' || t.front() > '9') return std::nullopt;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            out += c;
        } else if (c != ',' && c != '_') {
            return std::nullopt;
        }
    }
    return out;
}

CoerceResult coerce_integer(const ProcedureInput& in, const InputValue& value) {
    auto not_exact = [&] {
        return refuse(in.symbol + ": expected a whole number written exactly, got " + input_value_literal(value));
    };
    if (is_json(value, JsonKind::Bool)) {
        return refuse(in.symbol + ": expected a whole number, got " + input_value_literal(value));
    }
    std::optional<std::int64_t> n;
    std::string digits;
    bool looks_integer = false;
    if (value.kind() == InputValue::Kind::Text) {
        std::optional<std::string> looks = integer_looking_text(value.as_text());
        looks_integer = looks.has_value();
        if (looks_integer) digits = std::move(*looks);
    }
    if (value.kind() == InputValue::Kind::Integer) {
        n = value.as_integer();
    } else if (looks_integer) {
        std::string_view d = digits;
        if (d.front() == '+') d.remove_prefix(1);
        std::int64_t parsed = 0;
        auto [end, ec] = std::from_chars(d.data(), d.data() + d.size(), parsed);
        if (ec != std::errc{} || end != d.data() + d.size()) return not_exact();
        n = parsed;
    } else if (is_json(value, JsonKind::Number) && json_number_i64(value.as_json())) {
        n = json_number_i64(value.as_json());
    } else {
        FloatRead x = input_value_to_float(value, in.symbol);
        if (!x.value) return refuse(std::move(x.message));
        double v = *x.value;
        if (std::isnan(v) || v != std::trunc(v) || std::fabs(v) > 9007199254740992.0) return not_exact();
        n = static_cast<std::int64_t>(v);
    }
    double as_float = static_cast<double>(*n);
    if (in.min && in.min->value > as_float) {
        return refuse(in.symbol + ": must be at least " + in.min->text + ", got " + format_significant(as_float, 6));
    }
    if (in.max && in.max->value < as_float) {
        return refuse(in.symbol + ": must be at most " + in.max->text + ", got " + format_significant(as_float, 6));
    }
    return accept(TypedInput::integer(*n));
}

CoerceResult coerce_text(const ProcedureInput& in, const InputValue& value) {
    if (value.kind() == InputValue::Kind::Text) {
        if (auto refusal = length_refusal(in, utf8_length(value.as_text()))) return refuse(std::move(*refusal));
        return accept(TypedInput::text(value.as_text()));
    }
    if (is_json(value, JsonKind::String)) return accept(TypedInput::text(value.as_json().text));
    return refuse(in.symbol + ": expected text, got " + input_value_literal(value));
}

// [SECTION] Vector and matrix

std::vector<InputValue> texts_as_values(const std::vector<std::string>& texts) {
    std::vector<InputValue> out;
    out.reserve(texts.size());
    for (const std::string& t : texts) out.push_back(InputValue::text(t));
    return out;
}

// One one-character Text per character of the text.
std::vector<InputValue> characters_as_values(std::string_view text) {
    std::vector<InputValue> out;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t start = pos;
        utf8_next(text, pos);
        out.push_back(InputValue::text(std::string(text.substr(start, pos - start))));
    }
    return out;
}

// Rows of a list value: a text row reads as its characters (with
// json_strings, a JSON string row too), a list row as its items. Nothing when
// the value or a row is neither.
std::optional<std::vector<std::vector<InputValue>>> rows_of_list(const InputValue& value, bool json_strings) {
    auto list = input_value_to_list(value);
    if (!list) return std::nullopt;
    std::vector<std::vector<InputValue>> rows;
    for (const InputValue& row : *list) {
        if (row.kind() == InputValue::Kind::Text) {
            rows.push_back(characters_as_values(row.as_text()));
        } else if (json_strings && is_json(row, JsonKind::String)) {
            rows.push_back(characters_as_values(row.as_json().text));
        } else if (auto items = input_value_to_list(row)) {
            rows.push_back(std::move(*items));
        } else {
            return std::nullopt;
        }
    }
    return rows;
}

struct FloatsRead {
    std::optional<std::vector<double>> values;
    std::string message;
};

FloatsRead items_to_floats(const std::vector<InputValue>& items, std::string_view symbol) {
    std::vector<double> out;
    out.reserve(items.size());
    for (const InputValue& item : items) {
        FloatRead x = input_value_to_float(item, symbol);
        if (!x.value) return FloatsRead{std::nullopt, std::move(x.message)};
        out.push_back(*x.value);
    }
    return FloatsRead{std::move(out), {}};
}

// The numbers of a JSON array read straight from its items, as
// input_value_to_float reads each item made a request value: a number whose
// text is a 64-bit integer as that integer, any other number as its float.
// Nothing as soon as an item is not a number or not finite: the caller then
// takes the general path, which words the refusal.
std::optional<std::vector<double>> json_array_numbers(const JsonValue& array) {
    std::vector<double> out;
    out.reserve(array.items.size());
    for (const JsonValue& item : array.items) {
        if (item.kind != JsonKind::Number) return std::nullopt;
        if (std::optional<std::int64_t> i = json_number_i64(item)) {
            out.push_back(static_cast<double>(*i));
            continue;
        }
        std::optional<double> x = json_number_f64(item);
        if (!x || !std::isfinite(*x)) return std::nullopt;
        out.push_back(*x);
    }
    return out;
}

bool is_json_array(const InputValue& value) { return is_json(value, JsonKind::Array); }

// A list of numbers read as a number block, or null.
const JsonNumbers* number_list(const InputValue& value) {
    const JsonNumbers* block = value.number_block();
    return block && !block->rows ? block : nullptr;
}

CoerceResult coerce_vector(const ProcedureInput& in, const InputValue& value) {
    if (const JsonNumbers* block = number_list(value)) {
        // The same steps as for the array's items below, on its doubles.
        if (auto refusal = over_length_refusal(in, block->values.size())) return refuse(std::move(*refusal));
        if (block->finite) {
            if (auto refusal = length_refusal(in, block->values.size())) return refuse(std::move(*refusal));
            return accept(TypedInput::vector(block->values));
        }
    } else if (is_json_array(value)) {
        const JsonValue& array = value.as_json();
        if (auto refusal = over_length_refusal(in, array.items.size())) return refuse(std::move(*refusal));
        if (std::optional<std::vector<double>> numbers = json_array_numbers(array)) {
            if (auto refusal = length_refusal(in, numbers->size())) return refuse(std::move(*refusal));
            return accept(TypedInput::vector(std::move(*numbers)));
        }
    }
    std::vector<InputValue> items;
    if (value.kind() == InputValue::Kind::Text) {
        std::size_t n = count_list_text(value.as_text());
        if (auto refusal = over_length_refusal(in, n)) return refuse(std::move(*refusal));
        items = texts_as_values(split_list_text(value.as_text()));
    } else if (auto list = input_value_to_list(value)) {
        items = std::move(*list);
    } else {
        return refuse_shape();
    }
    if (auto refusal = over_length_refusal(in, items.size())) return refuse(std::move(*refusal));
    FloatsRead floats = items_to_floats(items, in.symbol);
    if (!floats.values) return refuse(std::move(floats.message));
    if (auto refusal = length_refusal(in, floats.values->size())) return refuse(std::move(*refusal));
    return accept(TypedInput::vector(std::move(*floats.values)));
}

bool is_blank(std::string_view s) { return uni_trim_white_space(s).empty(); }

// The rows read as a matrix when they are rectangular.
CoerceResult accept_rectangular(const ProcedureInput& in, std::vector<std::vector<double>> matrix) {
    bool rectangular = !matrix.empty() && !matrix.front().empty();
    for (const auto& row : matrix) rectangular = rectangular && row.size() == matrix.front().size();
    if (!rectangular) return refuse(in.symbol + ": expected a rectangular matrix (rows of equal length)");
    return accept(TypedInput::matrix(std::move(matrix)));
}

// Rows of a matrix typed as text: "[[1, 2], [3, 4]]" or "1 2; 3 4".
std::vector<std::string> matrix_text_rows(std::string_view text) {
    std::string_view t = uni_trim_white_space(text);
    std::vector<std::string> rows;
    if (t.substr(0, 2) == "[[") {
        while (!t.empty() && (t.front() == '[' || t.front() == ']')) t.remove_prefix(1);
        while (!t.empty() && (t.back() == '[' || t.back() == ']')) t.remove_suffix(1);
        // Cut at "]" + white space + optional "," + white space + "[".
        std::size_t row_start = 0;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] != ']') continue;
            std::size_t j = i + 1;
            auto skip_space = [&] {
                while (j < t.size()) {
                    std::size_t next = j;
                    char32_t c = utf8_next(t, next);
                    if (!uni_is_white_space(c)) break;
                    j = next;
                }
            };
            skip_space();
            if (j < t.size() && t[j] == ',') ++j;
            skip_space();
            if (j < t.size() && t[j] == '[') {
                rows.emplace_back(t.substr(row_start, i - row_start));
                row_start = j + 1;
                i = j;
            }
        }
        rows.emplace_back(t.substr(row_start));
    } else {
        std::size_t start = 0;
        while (true) {
            std::size_t semi = t.find(';', start);
            rows.emplace_back(t.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start));
            if (semi == std::string_view::npos) break;
            start = semi + 1;
        }
    }
    std::vector<std::string> kept;
    for (std::string& row : rows) {
        if (!is_blank(row)) kept.push_back(std::move(row));
    }
    return kept;
}

// A JSON array of rows that are JSON arrays of finite numbers, read in place;
// nothing when any row or item is of another kind (the general path then
// reads the value and words any refusal).
std::optional<std::vector<std::vector<double>>> json_number_rows(const InputValue& value) {
    if (const JsonNumbers* block = value.number_block()) {
        if (!block->rows || !block->finite) return std::nullopt;
        std::vector<std::vector<double>> matrix;
        matrix.reserve(block->row_ends.size());
        std::size_t start = 0;
        for (std::size_t end : block->row_ends) {
            matrix.emplace_back(block->values.begin() + static_cast<std::ptrdiff_t>(start),
                                block->values.begin() + static_cast<std::ptrdiff_t>(end));
            start = end;
        }
        return matrix;
    }
    if (!is_json_array(value)) return std::nullopt;
    const std::vector<JsonValue>& rows = value.as_json().items;
    for (const JsonValue& row : rows) {
        if (row.kind != JsonKind::Array) return std::nullopt;
    }
    std::vector<std::vector<double>> matrix;
    matrix.reserve(rows.size());
    for (const JsonValue& row : rows) {
        std::optional<std::vector<double>> numbers = json_array_numbers(row);
        if (!numbers) return std::nullopt;
        matrix.push_back(std::move(*numbers));
    }
    return matrix;
}

// Entries of a matrix counted before any is read: a JSON row as its items,
// a text row as its characters (as rows_of_list reads it), a typed text row
// by split_list_text's rule.
std::uint64_t matrix_entry_count(const InputValue& value, const std::vector<std::string>* text_rows) {
    std::uint64_t n = 0;
    if (text_rows) {
        for (const std::string& row : *text_rows) n += count_list_text(row);
    } else if (const JsonNumbers* block = value.number_block()) {
        if (block->rows) n = block->values.size();  // a list's numbers are no rows
    } else if (is_json(value, JsonKind::Array)) {
        for (const JsonValue& row : value.as_json().items) {
            if (row.kind == JsonKind::Array) n += row.items.size();
            else if (row.kind == JsonKind::String) n += utf8_length(row.text);
        }
    }
    return n;
}

// Whether a matrix has `n` rows of `n` entries, from its row count and each
// row's count alone (rows as matrix_entry_count counts them). Rows of unequal
// lengths are left to the rectangular check, which words them.
bool square_of_size(const InputValue& value, const std::vector<std::string>* text_rows, std::size_t n) {
    std::vector<std::uint64_t> lengths;
    if (text_rows) {
        if (text_rows->size() != n) return false;
        for (const std::string& row : *text_rows) lengths.push_back(count_list_text(row));
    } else if (const JsonNumbers* block = value.number_block()) {
        if ((block->rows ? block->row_ends.size() : block->values.size()) != n) return false;
        if (!block->rows) return true;  // not a matrix: the reading below refuses it
        std::size_t start = 0;
        for (std::size_t end : block->row_ends) {
            lengths.push_back(end - start);
            start = end;
        }
    } else if (is_json(value, JsonKind::Array)) {
        const std::vector<JsonValue>& rows = value.as_json().items;
        if (rows.size() != n) return false;
        for (const JsonValue& row : rows) {
            if (row.kind == JsonKind::Array) lengths.push_back(row.items.size());
            else if (row.kind == JsonKind::String) lengths.push_back(utf8_length(row.text));
            else return true;  // not a matrix: the reading below refuses it
        }
    } else {
        return true;
    }
    for (std::uint64_t length : lengths) {
        if (length != lengths.front()) return true;
    }
    return lengths.empty() || lengths.front() == n;
}

CoerceResult refuse_not_square() {
    CoerceResult out{std::nullopt, {}};
    out.not_square = true;
    return out;
}

CoerceResult coerce_matrix(const ProcedureInput& in, const InputValue& value, std::optional<std::size_t> square) {
    // A matrix's cap counts its entries; one far past it is refused before a
    // value is made of any entry (a 2800 x 2800 weights matrix would take
    // gigabytes and seconds to reach a shape check). Its shape against
    // another input's length is checked first, on the counts alone.
    if (value.kind() != InputValue::Kind::Text) {
        if (square && !square_of_size(value, nullptr, *square)) return refuse_not_square();
        if (auto refusal = over_length_refusal(in, matrix_entry_count(value, nullptr))) return refuse(std::move(*refusal));
    }
    if (std::optional<std::vector<std::vector<double>>> numbers = json_number_rows(value)) {
        return accept_rectangular(in, std::move(*numbers));
    }
    std::vector<std::vector<InputValue>> rows;
    if (value.kind() == InputValue::Kind::Text) {
        std::vector<std::string> text_rows = matrix_text_rows(value.as_text());
        if (square && !square_of_size(value, &text_rows, *square)) return refuse_not_square();
        if (auto refusal = over_length_refusal(in, matrix_entry_count(value, &text_rows))) return refuse(std::move(*refusal));
        for (const std::string& row : text_rows) {
            rows.push_back(texts_as_values(split_list_text(row)));
        }
    } else {
        auto list_rows = rows_of_list(value, false);
        if (!list_rows) return refuse_shape();
        rows = std::move(*list_rows);
    }
    std::vector<std::vector<double>> matrix;
    matrix.reserve(rows.size());
    for (const auto& row : rows) {
        FloatsRead floats = items_to_floats(row, in.symbol);
        if (!floats.values) return refuse(std::move(floats.message));
        matrix.push_back(std::move(*floats.values));
    }
    return accept_rectangular(in, std::move(matrix));
}

// [SECTION] Edges

constexpr std::string_view kEdgeSeparator = R"([;,]\s*)";
// A hyphen or an en dash between the names. The weight is a number, or a
// word of letters (nan, inf, abc) that the weight reader then refuses by
// name; anything else after the pair is left to the spaced form.
constexpr std::string_view kEdgeDashed =
    "\\s*([^\\s\\-\xE2\x80\x93]+)\\s*[-\xE2\x80\x93]\\s*([^\\s\\-\xE2\x80\x93]+)"
    "(?:\\s+([-+\xE2\x88\x92]?[\\d.]+(?:[eE][-+]?\\d+)?|[-+\xE2\x88\x92]?[A-Za-z]+))?\\s*";
// White space between the names; a third word is the weight.
constexpr std::string_view kEdgeSpaced = R"(\s*(\S+)\s+(\S+)(?:\s+(\S+))?\s*)";

struct EdgeRows {
    std::optional<std::vector<std::vector<InputValue>>> rows;
    std::string message;  // with rows empty: a refusal, or a shape refusal when empty too
};

// The groups that took part in a full match of `pattern` over `piece`;
// nothing when it does not match; an engine error as `failed`.
std::optional<std::vector<InputValue>> full_match_groups(std::string_view pattern, const PyValue& piece,
                                                         bool& failed) {
    PyResult compiled = compile_regex(pattern);
    if (!compiled) {
        failed = true;
        return std::nullopt;
    }
    PyResult m = re_match_op(compiled.value(), "fullmatch", piece, 0);
    if (!m) {
        failed = true;
        return std::nullopt;
    }
    if (m.value().is_none()) return std::nullopt;
    const PyMatch& match = m.value().body<PyMatch>();
    std::vector<InputValue> row;
    for (std::size_t g = 1; g < match.groups.size(); ++g) {
        if (match.groups[g].present) row.push_back(InputValue::text(std::string(match.group_text(g))));
    }
    return row;
}

EdgeRows edge_text_rows(const ProcedureInput& in, std::string_view text) {
    EdgeRows out;
    PyResult separator = compile_regex(kEdgeSeparator);
    if (!separator) return out;
    PyResult pieces = re_split(separator.value(), uni_trim_white_space(text), 0);
    if (!pieces) return out;
    std::vector<std::vector<InputValue>> rows;
    for (const PyValue& item : pieces.value().as_list().items) {
        if (!item.is(PyTag::Str)) continue;
        std::string_view piece = uni_trim_white_space(item.as_str());
        if (piece.empty()) continue;
        PyValue piece_value = str_value_new(piece);
        bool failed = false;
        auto row = full_match_groups(kEdgeDashed, piece_value, failed);
        if (!row && !failed) row = full_match_groups(kEdgeSpaced, piece_value, failed);
        if (failed) return out;
        if (!row) {
            out.message = in.symbol + ": cannot read the edge " + str_repr(clipped_quote(piece)) + "; write 'A-B 4' or 'A B 4'";
            return out;
        }
        rows.push_back(std::move(*row));
    }
    out.rows = std::move(rows);
    return out;
}

CoerceResult coerce_edges(const ProcedureInput& in, const InputValue& value) {
    std::vector<std::vector<InputValue>> rows;
    if (value.kind() == InputValue::Kind::Text) {
        EdgeRows read = edge_text_rows(in, value.as_text());
        if (!read.rows) return read.message.empty() ? refuse_shape() : refuse(std::move(read.message));
        rows = std::move(*read.rows);
    } else {
        auto list_rows = rows_of_list(value, true);
        if (!list_rows) return refuse_shape();
        rows = std::move(*list_rows);
    }
    if (auto refusal = over_length_refusal(in, rows.size())) return refuse(std::move(*refusal));
    std::vector<Edge> edges;
    edges.reserve(rows.size());
    std::size_t weighted = 0;
    for (const auto& row : rows) {
        if (row.size() != 2 && row.size() != 3) {
            return refuse(in.symbol + ": each edge is (u, v) or (u, v, weight); got " + input_values_literal(row));
        }
        Edge edge;
        edge.from = std::string(uni_trim_white_space(input_value_to_text(row[0])));
        edge.to = std::string(uni_trim_white_space(input_value_to_text(row[1])));
        if (edge.from.empty() || edge.to.empty()) {
            return refuse(in.symbol + ": an edge needs two node names; got " + input_values_literal(row));
        }
        if (row.size() == 3) {
            FloatRead w = input_value_to_float(row[2], in.symbol);
            if (!w.value) return refuse(std::move(w.message));
            edge.weight = *w.value;
            ++weighted;
        }
        edges.push_back(std::move(edge));
    }
    if (weighted != 0 && weighted != edges.size()) {
        return refuse(in.symbol + ": give a weight for every edge or for none");
    }
    if (auto refusal = length_refusal(in, edges.size())) return refuse(std::move(*refusal));
    return accept(TypedInput::edges(std::move(edges)));
}

}  // namespace

CoerceResult coerce_input(const ProcedureInput& declared, const InputValue& value, std::optional<std::size_t> square) {
    const std::string& type = declared.type;
    if (type == "choice") return coerce_choice(declared, value);
    if (type == "boolean") return coerce_boolean(declared, value);
    if (type == "integer") return coerce_integer(declared, value);
    if (type == "text") return coerce_text(declared, value);
    if (type == "vector") return coerce_vector(declared, value);
    if (type == "matrix") return coerce_matrix(declared, value, square);
    if (type == "edges") return coerce_edges(declared, value);
    return refuse(declared.symbol + ": unknown input type " + str_repr(type));
}

}  // namespace qv
