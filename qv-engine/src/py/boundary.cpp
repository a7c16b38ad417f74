#include "qv-engine/src/py/boundary.hpp"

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
            if (e.weight) parts.push_back(PyValue::from_float(*e.weight));
            edges.push_back(tuple_value_new(std::move(parts)));
        }
        return list_value_new(std::move(edges));
    }
    }
    return PyValue::none();
}

}  // namespace qv
