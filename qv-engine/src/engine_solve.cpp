// solve_capability: the engine's one entry for computing. Procedures are
// tried before relations; a key that is neither is refused.
#include "qv-engine/src/engine.hpp"
#include "qv-engine/src/relation.hpp"

namespace qv {

const Procedure* find_procedure_by_key(const std::vector<Procedure>& procedures, std::string_view key) {
    for (const Procedure& p : procedures) {
        if (p.key == key) return &p;
    }
    return nullptr;
}

EngineAnswer solve_capability(const DomainModel& model, std::string_view key, const std::vector<NamedInput>& inputs,
                              const std::optional<std::string>& target) {
    if (const Procedure* p = find_procedure_by_key(model.pack.procedures, key)) {
        return read_procedure_inputs(model, *p, key, inputs);
    }
    if (const Relation* relation = find_relation_by_key(model.pack, key)) {
        return solve_relation(model.pack, *relation, inputs, target);
    }
    return answer_with_outcome(kInvalidInput, "unknown capability '" + std::string(key) + "'");
}

}  // namespace qv
