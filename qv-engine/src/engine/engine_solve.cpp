// solve_capability: the engine's one entry for computing. Procedures are
// tried before relations; a key that is neither is refused.
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/message_text.hpp"
#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/relation/relation.hpp"

#include <algorithm>

namespace qv {

// Keys are compared exactly and the first match wins. The pointer refers into the given vector, so
// it holds only while that vector lives and is not resized.
const Procedure* find_procedure_by_key(const std::vector<Procedure>& procedures, std::string_view key) {
    for (const Procedure& p : procedures) {
        if (p.key == key) return &p;
    }
    return nullptr;
}

// The target reaches only relations; for a procedure it is ignored. A relation that shares its key
// with a procedure can't be reached here.
EngineAnswer solve_capability(const DomainModel& model, std::string_view key, const std::vector<NamedInput>& inputs,
                              const std::optional<std::string>& target) {
    if (const Procedure* p = find_procedure_by_key(model.pack.procedures, key)) {
        return read_procedure_inputs(model, *p, key, inputs);
    }
    if (const Relation* relation = find_relation_by_key(model.pack, key)) {
        return solve_relation(model.pack, *relation, inputs, target);
    }
    return answer_with_outcome(kInvalidInput, "unknown capability '" + clipped_quote(key) + "'");
}

// Allows four times the longest declared input length, kept between 1024 and 2^32. A longest
// length of 100 gives 400 and is raised to 1024; 1000 gives 4000. Capping before the
// multiplication keeps the product at 2^34 or less, well inside 64 bits.
std::size_t request_entry_limit(const ModelPack& pack) {
    std::uint64_t longest = 0;
    for (const Procedure& p : pack.procedures) {
        for (const ProcedureInput& in : p.inputs) {
            if (in.max_length) longest = std::max(longest, *in.max_length);
        }
    }
    constexpr std::uint64_t kFloor = 1024;
    constexpr std::uint64_t kCeiling = std::uint64_t{1} << 32;  // a declared bound near 2^64 must not wrap
    return static_cast<std::size_t>(std::clamp(std::min(longest, kCeiling) * 4, kFloor, kCeiling));
}

namespace {

JsonReadOptions request_line_options(std::size_t max_entries) {
    JsonReadOptions options;
    options.max_entries = max_entries;
    options.number_blocks_at = {"compute", "inputs"};
    return options;
}

}  // namespace

JsonParseResult read_request_line(std::string_view line, std::size_t max_entries) {
    return json_parse(line, request_line_options(max_entries));
}

JsonParseResult read_request_line(std::shared_ptr<const std::string> line, std::size_t max_entries) {
    JsonReadOptions options = request_line_options(max_entries);
    // The view is taken before the pointer is moved. It stays valid because options then owns a
    // share of the string until parsing has finished.
    const std::string_view text = *line;
    options.shared_text = std::move(line);
    return json_parse(text, options);
}

std::string answer_compute_request(const DomainModel& model, const JsonValue& request, std::size_t max_inputs) {
    // A request without a capability's name is refused as such, not looked
    // up under the empty name.
    const JsonValue* key = request.kind == JsonKind::Object ? json_get(request, "key") : nullptr;
    if (key == nullptr || key->kind != JsonKind::String) {
        // Quotes the key if there is one of the wrong kind, otherwise the whole request, so the
        // message shows what was actually received.
        std::string got = key != nullptr ? json_write(*key) : json_write(request);
        std::string message = request.kind != JsonKind::Object ? "a compute request is an object with a \"key\"; got "
                              : key == nullptr          ? "the compute request has no \"key\"; got "
                                                        : "the compute request's \"key\" is a capability's name; got ";
        return answer_to_json(answer_with_outcome(kUnrecognizedFormat, message + clipped_quote(got)));
    }
    std::optional<std::string> target;
    // A target that is not a string is treated as if none had been given.
    if (const JsonValue* t = json_get(request, "target"); t && t->kind == JsonKind::String) target = t->text;
    // The counter keeps running across requests, so only the difference over this solve is
    // recorded with the answer.
    const std::uint64_t steps_before = work_limit_state().work_steps;
    EngineAnswer answer =
        solve_capability(model, json_get_string(request, "key"), request_named_inputs_in_place(request, max_inputs), target);
    const std::uint64_t solve_steps = work_limit_state().work_steps - steps_before;
    // The text must be written before the next statement moves the answer away.
    std::string text = answer_to_json(answer);
    remember_answer(request, std::move(answer), solve_steps);
    return text;
}

}  // namespace qv
