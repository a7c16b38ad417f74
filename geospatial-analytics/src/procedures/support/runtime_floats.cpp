#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"

namespace geo {

namespace {

PyResultOf<std::vector<double>> floats_of_items(const std::vector<PyValue>& items) {
    std::vector<double> out;
    out.reserve(items.size());
    for (const PyValue& item : items) {
        QV_TRY(double x, qv::to_float(item));
        out.push_back(x);
    }
    return out;
}

}  // namespace

PyResultOf<std::vector<double>> float_items(const PyValue& sequence) {
    // Lists and tuples are read in place; other iterables item by item.
    if (sequence.is(qv::PyTag::List)) return floats_of_items(sequence.as_list().items);
    if (sequence.is(qv::PyTag::Tuple)) return floats_of_items(sequence.as_tuple().items);
    QV_TRY(std::vector<PyValue> items, qv::value_iter_to_vec(sequence));
    return floats_of_items(items);
}

}  // namespace geo
