/*
 * Joins the loaded model pack with the model's run and figure functions in one record, and panics
 * with the load error, written as a JSON string, when the pack does not load.
 */
#include "qv-engine/src/engine/domain_model.hpp"

#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/platform/panic.hpp"

namespace qv {

DomainModel build_model_record(std::string_view pack_text, RunFunction run, FigureFunction figure) {
    PackLoad load = load_pack(pack_text);
    if (!load) {
        std::string quoted;
        json_write_string(quoted, load.error);
        panic("the bundled model data is valid: " + quoted);
    }
    DomainModel model;
    model.pack = std::move(*load.pack);
    model.run = run;
    model.figure = figure;
    return model;
}

}  // namespace qv
