/*
 * Compares, type by type, how many list inputs the reading filled with how many the rival declares
 * and requires, so the answer rests on counts alone, not on lengths or contents.
 */
#include "qv-engine/src/ask/choosing/rival_shapes.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace qv {

namespace {

constexpr std::array<std::string_view, 3> kListTypes = {"vector", "matrix", "edges"};

}  // namespace

bool rival_could_hold_lists(const Procedure& rival, const Procedure& own, const std::vector<NamedInput>& placed_inputs) {
    std::array<std::size_t, kListTypes.size()> placed{}, homes{}, needed{};
    std::size_t any = 0;
    for (const ProcedureInput& in : own.inputs) {
        // An input counts once, even if several placed values carry its symbol.
        const bool read = std::any_of(placed_inputs.begin(), placed_inputs.end(),
                                      [&](const NamedInput& n) { return n.name == in.symbol; });
        if (!read) continue;
        for (std::size_t k = 0; k < kListTypes.size(); ++k) {
            if (in.type == kListTypes[k]) ++placed[k], ++any;
        }
    }
    if (any == 0) return true;
    for (const ProcedureInput& in : rival.inputs) {
        for (std::size_t k = 0; k < kListTypes.size(); ++k) {
            if (in.type != kListTypes[k]) continue;
            ++homes[k];
            if (in.required) ++needed[k];
        }
    }
    for (std::size_t k = 0; k < kListTypes.size(); ++k) {
        // Two vectors placed against a rival with three vector inputs, one required, pass (3 >= 2,
        // 1 <= 2); with all three required they fail, as 3 > 2.
        if (homes[k] < placed[k] || needed[k] > placed[k]) return false;
    }
    return true;
}

}  // namespace qv
