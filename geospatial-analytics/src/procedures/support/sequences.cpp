/*
 * Unpacks lists and tuples into vectors of runtime values, one level deep or two, refusing other
 * iterables that value_iter_to_vec alone might accept.
 */
#include "geospatial-analytics/src/procedures/support/sequences.hpp"

#include "qv-engine/src/py/compare.hpp"

namespace geo {

qv::PyResultOf<std::vector<qv::PyValue>> sequence_items(const qv::PyValue& v) {
    if (v.is(qv::PyTag::List) || v.is(qv::PyTag::Tuple)) return qv::value_iter_to_vec(v);
    return qv::type_error("object has no len()");
}

qv::PyResultOf<std::vector<std::vector<qv::PyValue>>> row_items(const std::vector<qv::PyValue>& rows) {
    std::vector<std::vector<qv::PyValue>> out;
    out.reserve(rows.size());
    for (const qv::PyValue& row : rows) {
        // A failing row returns at once, so the rows already gathered are dropped.
        QV_TRY(std::vector<qv::PyValue> items, sequence_items(row));
        out.push_back(std::move(items));
    }
    return out;
}

}  // namespace geo
