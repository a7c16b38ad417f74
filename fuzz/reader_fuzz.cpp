// The question reader alone: the text of one question to its reading record
// (notation, placement, the choice of the capability, the final check of
// what was read) through the same ask entry, with a model that computes
// nothing: its run and figure functions are left out, so no native
// capability is solved, explained or drawn, and an execution costs the
// reader's time. A formula read completely is still solved by the engine's
// own small solver, which is the cheaper part.
//
// Besides not crashing or running past the time limit, the record must be
// JSON that reads back, and a record that names a capability names one of
// the model's.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/harness/finding.hpp"
#include "fuzz/harness/target.hpp"
#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/choosing/answer_record.hpp"
#include "qv-engine/src/text/json.hpp"

namespace {

const qv::DomainModel& reading_model() {
    static const qv::DomainModel model = [] {
        qv::DomainModel m = geo::domain_model();
        m.run = nullptr;
        m.figure = nullptr;
        return m;
    }();
    return model;
}

}  // namespace

// The ask index of the model's pack is built once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)qv::answer_question(reading_model(), "UTM zone of 48.85, 2.35");
    return 0;
}

int qv_fuzz::fuzz_one_input(const std::uint8_t* data, std::size_t size) {
    const qv::DomainModel& model = reading_model();
    const std::string_view question(reinterpret_cast<const char*>(data), size);
    const qv::JsonValue record = qv::answer_question(model, question);
    const std::string written = qv::json_write(record);
    if (qv::json_parse(written).error) qv_fuzz::finding("the reading record is not JSON", written);
    const qv::JsonValue* key = qv::json_get(record, "capability");
    if (key && key->kind == qv::JsonKind::String && qv::capability_name_and_kind(model.pack, key->text).second.empty()) {
        qv_fuzz::finding("the reading names no capability of the model", written);
    }
    return 0;
}
