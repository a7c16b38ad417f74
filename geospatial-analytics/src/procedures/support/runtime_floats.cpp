#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"

namespace geo {

PyResultOf<std::vector<double>> float_items(const PyValue& sequence) {
    if (!sequence.is(qv::PyTag::List) && !sequence.is(qv::PyTag::Tuple)) {
        return qv::type_error("object has no len()");
    }
    const std::vector<PyValue>& items =
        sequence.is(qv::PyTag::List) ? sequence.as_list().items : sequence.as_tuple().items;
    std::vector<double> out;
    out.reserve(items.size());
    for (const PyValue& item : items) {
        QV_TRY(double x, qv::to_float(item));
        out.push_back(x);
    }
    return out;
}

}  // namespace geo
