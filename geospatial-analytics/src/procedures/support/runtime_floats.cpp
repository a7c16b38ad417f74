#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"

namespace geo {

PyResultOf<std::vector<double>> float_items(const PyValue& sequence) {
    if (!sequence.is(qv::PyTag::List) && !sequence.is(qv::PyTag::Tuple)) {
        return qv::type_error("object has no len()");
    }
    QV_TRY(std::vector<PyValue> items, qv::value_iter_to_vec(sequence));
    std::vector<double> out;
    out.reserve(items.size());
    for (const PyValue& item : items) {
        QV_TRY(double x, qv::to_float(item));
        out.push_back(x);
    }
    return out;
}

}  // namespace geo
