// The self-check of procedure results: the step between the first run of a
// procedure body and the outcome the engine reads. It classifies the first
// result, turns a result dict into the outputs, runs the body a second time on
// inputs converted afresh and attaches the largest difference between the two
// results, the residual. The engine withholds an answer whose residual is not
// at most 1e-9; the check itself withholds nothing.
//
// First result                 Outcome      Residual     Lines with QV_DEBUG set
// Value error                  Invalid      -            none
// Overflow or ZeroDivision     Invalid      -            none
// any other error              NotHandled   -            internal error: <debug form>
// not a dict                   NotHandled   -            none
// dict holding a float that is
//   infinite or NaN            Invalid      -            none
// any other dict               Solved       see below    see below
//
// Second run                   Residual                  Lines with QV_DEBUG set
// Unsupported error            NaN                       check error, then check failed
// other error, None, or a
//   required input missing     +inf                      check failed: residual inf
// name the first lacks         +inf                      check failed: residual inf
// not a dict, or a failing
//   comparison                 NaN                       check error, then check failed
// differences all <= 1e-9      the largest (0 if none)   none
// some difference above        the largest               check failed: residual <r>
#pragma once

#include "geospatial-analytics/src/procedures/framework/procedure_table.hpp"
#include "qv-engine/src/engine/domain_model.hpp"

namespace geo {

using qv::NativeOutcome;

// Residuals above this withhold the answer.
inline constexpr double kResidualLimit = 1e-9;

// The outcome of one native run: `first` is the result of the first run of
// `row`'s body on `inputs` (taken over); `inputs` are only read.
NativeOutcome check_procedure_result(const NativeProcedure& row, PyResult first, const NativeInputs& inputs);

// The second run of `row`'s body on arguments built afresh from `inputs`,
// compared with `first` (a dict): the largest difference, +inf when the
// second run fails or names an output the first lacks, or the error that
// stopped the check (Unsupported from the second run, a second result that
// is not a dict, a failing comparison).
qv::PyResultOf<double> recheck_procedure(const NativeProcedure& row, const NativeInputs& inputs,
                                         const PyValue& first);

// recheck_procedure with its failures and lines settled: NaN for an error
// ("check error: " line), then the "check failed: residual " line for any
// residual not at most 1e-9.
double self_check_residual(const NativeProcedure& row, const NativeInputs& inputs, const PyValue& first);

}  // namespace geo
