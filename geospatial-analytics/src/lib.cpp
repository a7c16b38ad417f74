#include "geospatial-analytics/src/lib.hpp"

#include "geospatial-analytics/src/figures/figure_function.hpp"
#include "geospatial-analytics/src/pack_data.hpp"
#include "geospatial-analytics/src/procedures/framework/native_dispatch.hpp"
#include "qv-engine/src/platform/once_cell.hpp"

namespace geo {

namespace {

// Never destroyed: worker threads may still read the record while the
// process exits.
qv::OnceCell<DomainModel>& model_slot() {
    static auto* slot = new qv::OnceCell<DomainModel>();
    return *slot;
}

}  // namespace

DomainModel init_model() {
    return qv::build_model_record(model_pack_text(), &run_native, &build_figures);
}

void force_model() { (void)domain_model(); }

const DomainModel& domain_model() { return model_slot().get_or_init(init_model); }

}  // namespace geo
