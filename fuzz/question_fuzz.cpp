// The question reader, whole: the text of one question to its answer record,
// through the ask entry the engine driver and the window use. Besides not
// crashing, the record must be JSON that reads back, and an answer that
// says SOLVED must hold finite inputs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/harness/finding.hpp"
#include "fuzz/harness/target.hpp"
#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/text/json.hpp"

// The model and its ask index are built once, before the first input, so
// that every input (and every child of a forked run) finds them ready.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)qv::answer_question(geo::domain_model(), "UTM zone of 48.85, 2.35");
    return 0;
}

int qv_fuzz::fuzz_one_input(const std::uint8_t* data, std::size_t size) {
    static const qv::DomainModel& model = geo::domain_model();
    const std::string_view question(reinterpret_cast<const char*>(data), size);
    const qv::JsonValue record = qv::answer_question(model, question);
    const std::string written = qv::json_write(record);
    if (qv::json_parse(written).error) qv_fuzz::finding("the answer record is not JSON", written);
    if (qv::json_get_string(record, "outcome") != "SOLVED") return 0;
    const qv::JsonValue* answer = qv::json_get(record, "answer");
    const qv::JsonValue* si = answer ? qv::json_get(*answer, "si") : nullptr;
    if (!si) return 0;
    for (const qv::JsonValue& pair : si->items) {
        if (pair.items.size() == 2 && pair.items[1].kind != qv::JsonKind::Number) {
            qv_fuzz::finding("SOLVED with an input that is not a finite number", written);
        }
    }
    return 0;
}
