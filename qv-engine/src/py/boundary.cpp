/*
 * Converts values in both directions at the edge of the engine. Inputs are rebuilt as runtime
 * values, one case for each input kind, while outputs are turned into JSON by a walk that calls
 * itself for the items of containers. Neither direction reports an error; an output without a JSON
 * form becomes null. A List, Set or Dict stays under a read borrow until its items have been
 * converted.
 */
#include "qv-engine/src/py/boundary.hpp"

#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/services.hpp"
#include "qv-engine/src/py/text.hpp"

namespace qv {

PyValue typed_input_to_value(const TypedInput& input) {
    switch (input.kind()) {
    case TypedInput::Kind::Number:
        return PyValue::from_float(input.as_number());
    case TypedInput::Kind::Integer:
        return PyValue::from_int(input.as_integer());
    case TypedInput::Kind::Text:
        return str_value_new(std::string_view(input.as_text()));
    case TypedInput::Kind::Bool:
        return PyValue::from_bool(input.as_bool());
    case TypedInput::Kind::Vector: {
        const auto& v = input.as_vector();
        return float_list_value_new(v.data(), v.size());
    }
    // Each row becomes its own list of Floats with its own length; nothing here requires the rows
    // to be equally long.
    case TypedInput::Kind::Matrix: {
        std::vector<PyValue> rows;
        rows.reserve(input.as_matrix().size());
        for (const auto& row : input.as_matrix()) rows.push_back(float_list_value_new(row.data(), row.size()));
        return list_value_new(std::move(rows));
    }
    case TypedInput::Kind::Edges: {
        std::vector<PyValue> edges;
        edges.reserve(input.as_edges().size());
        for (const Edge& e : input.as_edges()) {
            std::vector<PyValue> parts;
            parts.push_back(str_value_new(std::string_view(e.from)));
            parts.push_back(str_value_new(std::string_view(e.to)));
            // The tuple has two items without a weight and three with one, so code that unpacks
            // edges must allow for both lengths.
            if (e.weight) parts.push_back(PyValue::from_float(*e.weight));
            edges.push_back(tuple_value_new(std::move(parts)));
        }
        return list_value_new(std::move(edges));
    }
    }
    // Reached only for a kind outside the cases above. The switch has no default, which lets a
    // compiler warn when a new enumerator is not handled.
    return PyValue::none();
}

namespace {

// Float, both Complex parts, Fraction, Mpf and constant symbolic values all pass through here, so
// they treat zero alike.
JsonValue float_json(double x) {
    // Negative zero is written as 0.0.
    return json_from_f64(x == 0.0 ? 0.0 : x);
}

// Calls back into value_to_json for each item, so nested containers become nested arrays in the
// same order.
JsonValue items_json(const std::vector<PyValue>& items) {
    JsonValue out = json_array();
    out.items.reserve(items.size());
    for (const PyValue& item : items) out.items.push_back(value_to_json(item));
    return out;
}

JsonValue sym_json(const SymExpr& e) {
    // A number is written only when the expression evaluates and has no free symbols; x + 1
    // therefore goes out as text.
    if (auto x = sym_eval_f64(e); x && free_symbols(e).empty()) return float_json(*x);
    return json_string(sym_to_text(e));
}

}  // namespace

JsonValue value_to_json(const PyValue& v) {
    switch (v.tag()) {
    case PyTag::None:
    case PyTag::Function:
    case PyTag::Pattern:
    case PyTag::Match:
    case PyTag::NoValue:
        return json_null();
    case PyTag::Bool:
        return json_bool(v.as_bool());
    case PyTag::Int:
        return json_from_i64(v.as_int());
    case PyTag::BigInt: {
        // The digits are written out in full instead of passing through a double, which would
        // round integers beyond 2^53. A failed conversion to decimal becomes null.
        auto text = bigint_to_decimal(v.as_bigint());
        if (!text.ok()) return json_null();
        return *json_number_from_text(text.value());
    }
    case PyTag::Float:
        return float_json(v.as_float());
    case PyTag::Complex: {
        JsonValue out = json_object();
        json_set(out, "re", float_json(v.complex_re()));
        json_set(out, "im", float_json(v.complex_im()));
        return out;
    }
    case PyTag::Fraction:
        // Exactness ends here: 1/3 is written as the nearest double.
        return float_json(rational_to_f64_nearest(v.as_fraction()));
    case PyTag::Mpf:
        return float_json(bigfloat_to_f64(v.as_mpf().value.number));
    case PyTag::Str:
        return json_string(std::string(v.as_str()));
    case PyTag::List: {
        PyList& l = v.as_list();
        ReadBorrow read(l.borrow);
        return items_json(l.items);
    }
    case PyTag::Tuple:
        return items_json(v.as_tuple().items);
    case PyTag::Set: {
        PySet& s = v.as_set();
        ReadBorrow read(s.borrow);
        return items_json(s.members);
    }
    case PyTag::Dict: {
        PyDict& d = v.as_dict();
        ReadBorrow read(d.borrow);
        // Keys are reduced to their str text, so the Int 1 and the Str "1" meet in one member: {1:
        // a, "1": b} becomes a single "1" holding b.
        JsonValue out = json_object();
        // Keys of equal str text share one member: the later value wins and
        // the member keeps its first position.
        for (const auto& [key, value] : d.entries) json_set(out, value_str(key), value_to_json(value));
        return out;
    }
    case PyTag::Sym:
        return sym_json(*v.as_sym().expr);
    case PyTag::Poly:
        // A Poly is written as text even when it is constant, unlike a Sym, which may become a
        // number.
        return json_string(sym_to_text(*poly_to_expr(v.as_poly().value)));
    }
    return json_null();
}

// A count of 0 gives an empty array without reading the pointer.
JsonValue values_to_json_array(const PyValue* values, std::size_t count) {
    JsonValue out = json_array();
    out.items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) out.items.push_back(value_to_json(values[i]));
    return out;
}

JsonValue values_to_json_array(const std::vector<PyValue>& values) {
    return values_to_json_array(values.data(), values.size());
}

}  // namespace qv
