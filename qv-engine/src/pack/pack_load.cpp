// load_pack: the pack document into a ModelPack, or the text of its first
// fault. The steps run in a fixed order and the first fault ends the load.
#include <charconv>
#include <cmath>
#include <string>

#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/pack/pack.hpp"
#include "qv-engine/src/pack/pack_fields.hpp"
#include "qv-engine/src/pack/pack_load_relations.hpp"

namespace qv {

namespace pf = pack_fields;

namespace {

// Leaves pack empty, which is what makes the returned PackLoad test false.
PackLoad fault(std::string message) {
    PackLoad load;
    load.error = std::move(message);
    return load;
}

// [SECTION] Kinds

// Positions 1 to 8 take the first eight string elements of `dim`; non-string
// elements are skipped, so they move later texts forward.
std::optional<Dimension> read_dimension(const JsonValue& kind) {
    Dimension dim;
    int position = 0;
    for (const JsonValue& item : pf::elements(kind, "dim")) {
        // Skipping does not advance position: ["1", null, "-2"] puts 1 in the first place and -2
        // in the second.
        if (item.kind != JsonKind::String) continue;
        // Stops before parsing, so a text past the last position cannot cause a fault, even a
        // malformed one. With fewer texts, the remaining exponents keep the value Dimension starts
        // with.
        if (position == dimension_count) break;
        std::optional<Exponent> e = parse_rational_exponent(item.text);
        if (!e) return std::nullopt;
        dim.exps[position++] = *e;
    }
    return dim;
}

// [SECTION] Procedures

// An integer bound keeps its decimal digits, any other finite number its
// float_repr text; anything else is no bound.
std::optional<InputBound> read_bound(const JsonValue& v) {
    if (v.kind != JsonKind::Number) return std::nullopt;
    if (std::optional<std::int64_t> i = json_number_i64(v)) {
        // The text comes from the integer itself, so it stays exact even above 2^53, where the
        // double may be rounded.
        return InputBound{static_cast<double>(*i), std::to_string(*i)};
    }
    std::optional<double> x = json_number_f64(v);
    if (!x || !std::isfinite(*x)) return std::nullopt;
    // For 180.0, float_repr gets the digits "18" with exponent 2, pads one zero and appends ".0",
    // giving "180.0", so the text still shows that the bound was no integer.
    return InputBound{*x, float_repr(*x)};
}

// A count written as decimal digits (an optional leading "+") that fits 64 bits.
std::optional<std::uint64_t> read_count(const JsonValue& v) {
    if (v.kind != JsonKind::Number) return std::nullopt;
    std::string_view text = v.text;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        // A minus sign, a point or an exponent ends the reading here, so -1, 3.0 and 1e3 all give
        // no count. The caller then has no limit, not a fault.
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars reports a range error above 18446744073709551615, the largest 64-bit count, and
    // such a number is also no count.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// The reader's words joined into the one text it matches; empty without words.
std::string joined_words(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) {
        // The separator depends on the text so far, not on the position: "mass" and "weight" give
        // "mass; weight", while an empty first word adds nothing.
        if (!text.empty()) text += "; ";
        text += w;
    }
    return text;
}

// Cannot fail: a missing or mistyped field takes its default, and an unreadable bound or count is
// left unset.
ProcedureInput read_input(const JsonValue& record) {
    ProcedureInput input;
    input.symbol = pf::text(record, "symbol");
    input.kind = pf::text(record, "kind");
    input.meaning = pf::text(record, "meaning");
    input.words = pf::text_list(record, "words");
    // Stays empty without words, which is the sign for reader_text to fall back to the meaning.
    input.reading = joined_words(input.words);
    // An input is optional only when the document says false outright; a missing field or a text
    // such as "no" leaves it required.
    input.required = pf::flag(record, "required", true);
    input.type = pf::text(record, "type");
    input.choices = pf::text_list(record, "choices");
    input.min = read_bound(pf::field(record, "min"));
    input.max = read_bound(pf::field(record, "max"));
    input.min_length = read_count(pf::field(record, "min_length"));
    input.max_length = read_count(pf::field(record, "max_length"));
    input.square_of = pf::text(record, "square_of");
    input.square_message = pf::text(record, "square_message");
    for (const JsonValue& item : pf::elements(record, "ignores")) {
        // An item that is not an object still adds an entry, with both texts empty.
        input.ignores.push_back(IgnoredValues{pf::text(item, "stated"), pf::text(item, "note")});
    }
    return input;
}

// Only the expression trees can fail here. They are read in the order outputs, conditions,
// equations, and that order decides which error is reported when several are bad.
ExprResult<Procedure> read_procedure(const JsonValue& record) {
    using Result = ExprResult<Procedure>;
    Procedure procedure;
    for (const JsonValue& item : pf::elements(record, "inputs")) procedure.inputs.push_back(read_input(item));

    for (const JsonValue& item : pf::elements(record, "outputs")) {
        ProcedureOutput output;
        const JsonValue& expr = pf::field(item, "expr");
        // A missing expr reads as null and leaves the output without an expression; a value of any
        // other type must be a readable tree.
        if (expr.kind != JsonKind::Null) {
            ExprResult<ExprNode> node = read_expr_node(expr);
            if (!node.ok) return Result::failure(std::move(node.error));
            output.expr = std::move(node.value);
        }
        output.symbol = pf::text(item, "symbol");
        output.kind = pf::text(item, "kind");
        output.meaning = pf::text(item, "meaning");
        output.words = pf::text_list(item, "words");
        output.reading = joined_words(output.words);
        procedure.outputs.push_back(std::move(output));
    }

    for (const JsonValue& item : pf::elements(record, "conditions")) {
        ProcedureCondition condition;
        condition.text = pf::text(item, "text");
        // There is no null test as for an output's expr, because a condition needs its diff: a
        // missing one goes to the tree reader as null, and a failure there ends the procedure.
        ExprResult<ExprNode> diff = read_expr_node(pf::field(item, "diff"));
        if (!diff.ok) return Result::failure(std::move(diff.error));
        condition.diff = std::move(diff.value);
        condition.op = pf::text(item, "op");
        procedure.conditions.push_back(std::move(condition));
    }

    for (const JsonValue& item : pf::elements(record, "equations")) {
        // The left side is read first, so its error is the one reported when both sides are bad.
        ExprResult<ExprNode> lhs = read_expr_node(pf::field(item, "lhs"));
        if (!lhs.ok) return Result::failure(std::move(lhs.error));
        ExprResult<ExprNode> rhs = read_expr_node(pf::field(item, "rhs"));
        if (!rhs.ok) return Result::failure(std::move(rhs.error));
        procedure.equations.push_back(ProcedureEquation{std::move(lhs.value), std::move(rhs.value)});
    }

    // From here on nothing can fail; a missing text is empty and a missing list has no entries.
    procedure.key = pf::text(record, "key");
    procedure.name = pf::text(record, "name");
    procedure.method = pf::text(record, "method");
    procedure.primary = pf::text(record, "primary");
    procedure.assumptions = pf::text_list(record, "assumptions");
    procedure.structured_example = pf::text(record, "structured_example");
    procedure.native = pf::flag(record, "native", false);
    procedure.topic = pf::text(record, "topic");
    procedure.keywords = pf::text_list(record, "keywords");
    procedure.templates = pf::text_list(record, "templates");
    procedure.questions = pf::text_list(record, "questions");
    return Result::success(std::move(procedure));
}

}  // namespace

// The pack is built in a local value and handed over only at the end, so a fault in a later step
// never exposes a partly filled pack. The parsed document is local too, which lets the last steps
// move parts out of it.
PackLoad load_pack(std::string_view text) {
    // 1. The whole text as one JSON value.
    JsonParseResult parsed = json_parse(text);
    if (parsed.error) return fault(json_error_text(*parsed.error));
    JsonValue& doc = parsed.value;
    ModelPack pack;

    // 2. Kinds.
    const JsonValue& kinds = pf::field(doc, "kinds");
    // Also catches a document that is not an object, since field then gives null. An empty object
    // passes.
    if (kinds.kind != JsonKind::Object) return fault("no kinds");
    for (const JsonMember& entry : kinds.members) {
        std::optional<Dimension> dim = read_dimension(entry.value);
        // One unreadable exponent rejects the whole pack, and the message names the kind by its
        // key.
        if (!dim) return fault("bad dimension of " + entry.key);
        QuantityKind kind;
        kind.name = entry.key;
        kind.dim = *dim;
        kind.unit = pf::text(entry.value, "unit");
        kind.difference = pf::flag(entry.value, "difference", false);
        // If the same key occurs twice among the members, the later entry replaces the earlier
        // one.
        pack.kinds.insert_or_assign(entry.key, std::move(kind));
    }

    // 3. Relations.
    const JsonValue& relations = pf::field(doc, "relations");
    // The list must be present but may be empty.
    if (relations.kind != JsonKind::Array) return fault("no relations");
    for (const JsonValue& record : relations.items) {
        ExprResult<Relation> relation = read_relation(record);
        if (!relation.ok) return fault(std::move(relation.error));
        // Document order is kept and repeated keys are not merged; find_relation_by_key returns
        // the first match.
        pack.relations.push_back(std::move(relation.value));
    }

    // 4. Procedures.
    for (const JsonValue& record : pf::elements(doc, "procedures")) {
        // Unlike kinds and relations, procedures may be missing, which gives a pack without any.
        ExprResult<Procedure> procedure = read_procedure(record);
        if (!procedure.ok) return fault(std::move(procedure.error));
        pack.procedures.push_back(std::move(procedure.value));
    }

    // 5. Labels: entries that are not a pair are passed over.
    const JsonValue& labels = pf::field(doc, "labels");
    if (labels.kind == JsonKind::Object) {
        for (const JsonMember& entry : labels.members) {
            // The size test must come before the two items are indexed. A pair with a non-string
            // half is still kept: ["mass", null] gives the kind "mass" and an empty role.
            if (entry.value.kind != JsonKind::Array || entry.value.items.size() != 2) continue;
            const JsonValue& kind = entry.value.items[0];
            const JsonValue& role = entry.value.items[1];
            pack.labels.insert_or_assign(
                entry.key, PackLabel{kind.kind == JsonKind::String ? kind.text : std::string(),
                                     role.kind == JsonKind::String ? role.text : std::string()});
        }
    }

    // 6. Texts.
    pack.model = pf::text(doc, "model");
    // A missing text here is left empty and is no fault.
    pack.distribution = pf::text(doc, "distribution");
    pack.version = pf::text(doc, "version");

    // 7, 8. The reader's word lists and the documented questions, kept as written.
    if (JsonValue* terms = json_get(doc, "terms")) pack.terms = std::move(*terms);
    // A value that is not an array leaves forms empty. Moving the items avoids copying them, and
    // nothing reads doc afterwards.
    if (JsonValue* forms = json_get(doc, "forms"); forms && forms->kind == JsonKind::Array) {
        pack.forms = std::move(forms->items);
    }

    PackLoad load;
    // Setting pack makes the result test true; error stays empty.
    load.pack = std::move(pack);
    return load;
}

}  // namespace qv
