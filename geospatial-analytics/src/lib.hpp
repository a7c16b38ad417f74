// The model record: the one object through which the answer engine reaches
// this model. It joins the model pack the program carries to the model's run
// function (run_native) and figure function. Built once per process on first
// use, never changed or freed afterwards, and read without locks by every
// thread.
#pragma once

#include "qv-engine/src/engine/domain_model.hpp"

namespace geo {

using qv::DomainModel;

// Builds the record from the pack the program carries. A pack that does not
// load is a broken invariant of the program: panics with
// the bundled model data is valid: "<load error>".
DomainModel init_model();

// Makes sure the process's record is built: one caller runs init_model while
// the others wait; after a build that panicked the record stays unbuilt and
// the next caller builds again.
void force_model();

// The process's record, built first when needed. The reference stays valid
// until the process exits.
const DomainModel& domain_model();

}  // namespace geo
