/*
 * Turns an expression and its ordered variable names into a callable value, and finds the
 * expression again from that value. Creation checks the names and the expression, then makes one
 * shared record that the returned function owns and a thread-local list only watches. A call
 * converts its arguments, evaluates the record's expression, and turns an evaluation failure into
 * a Value error. The way back compares record pointers, so two functions made from equal
 * expressions stay distinct.
 */
#include "qv-engine/src/sym/callable.hpp"

#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/sym/eval.hpp"

#include <algorithm>
#include <memory>

namespace qv {

namespace {

struct ExprCallable {
    std::vector<std::string> variables;
    SymRef expr;
    // The working precision when the function was made, used for rational constants. The choice
    // between doubles and big floats follows the precision at the time of the call.
    std::uint64_t precision = 53;
};

struct RegistryEntry {
    SymRef expr;
    // Weak, so that an entry does not keep a dropped function's record alive.
    std::weak_ptr<ExprCallable> callable;
    std::vector<std::string> variables;
};

std::vector<RegistryEntry>& registry() {
    static thread_local std::vector<RegistryEntry> entries;
    return entries;
}

PyError callable_eval_error(EvalFailure f) { return sym_eval_error(f, /*zero_division_named=*/true); }

PyResult call_record(const ExprCallable& rec, const PyValue* args, std::size_t count) {
    if (mp_precision() >= 54) {
        std::vector<BigFloat> numbers;
        for (std::size_t i = 0; i < count; ++i) {
            auto x = value_to_bigfloat(args[i]);
            if (!x) return type_error("a number is required");
            numbers.push_back(std::move(*x));
        }
        MpOutcome r = sym_eval_mpf(*rec.expr, rec.variables, numbers, rec.precision);
        if (auto* f = std::get_if<EvalFailure>(&r)) return callable_eval_error(*f);
        return mpf_value_from_bigfloat(std::get<BigFloat>(std::move(r)));
    }
    std::vector<double> values;
    for (std::size_t i = 0; i < count; ++i) {
        auto x = to_float(args[i]);
        if (!x.ok()) return std::move(x).failure();
        values.push_back(x.value());
    }
    // With variables x, y and a single argument, y has no value, and an evaluation that reaches it
    // ends as Undefined.
    SymbolLookup lookup = [&](std::string_view name) -> std::optional<double> {
        for (std::size_t i = 0; i < rec.variables.size(); ++i) {
            if (rec.variables[i] == name) {
                if (i < values.size()) return values[i];
                return std::nullopt;
            }
        }
        return std::nullopt;
    };
    EvalOutcome r = sym_eval_f64_checked(*rec.expr, lookup);
    if (!eval_ok(r)) return callable_eval_error(std::get<EvalFailure>(r));
    return PyValue::from_float(std::get<double>(r));
}

// The callable object a Function value holds; its identity is the record.
struct CallableThunk {
    std::shared_ptr<ExprCallable> record;
    PyResult operator()(const PyValue* args, std::size_t count) const { return call_record(*record, args, count); }
};

}  // namespace

PyResult sym_callable_new(const SymRef& e, const std::vector<std::string>& variables) {
    for (const std::string& name : free_symbol_names(*e)) {
        if (std::find(variables.begin(), variables.end(), name) == variables.end())
            return value_error("unexpected variable " + name);
    }
    if (auto hit = sym_find_undefined(*e)) return value_error("cannot evaluate " + std::string(*hit));
    auto record = std::make_shared<ExprCallable>(ExprCallable{variables, e, mp_precision()});
    auto& entries = registry();
    // Sweeping before the size test lets dead entries give up their places. If the list is still
    // full, the function is made all the same, but callable_sym_expr finds nothing for it.
    std::erase_if(entries, [](const RegistryEntry& r) { return r.callable.expired(); });
    if (entries.size() < kCallableRegistryCap) entries.push_back({e, record, variables});
    return function_value_new(CallableThunk{record});
}

std::optional<CallableExpr> callable_sym_expr(const PyValue& v) {
    if (!v.is(PyTag::Function)) return std::nullopt;
    const auto* thunk = v.as_function().call.target<CallableThunk>();
    if (!thunk) return std::nullopt;
    for (const RegistryEntry& r : registry()) {
        // An expired entry locks to null and is passed over.
        auto live = r.callable.lock();
        if (live && live == thunk->record) return CallableExpr{r.expr, r.variables};
    }
    return std::nullopt;
}

std::size_t callable_registry_size() { return registry().size(); }

}  // namespace qv
