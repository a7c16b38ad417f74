/*
 * Passes capability searches and questions straight to the engine, and picks the angle values out
 * of the engine's own reading of a question, keeping nothing between calls.
 */
#include "desktop/src/app/engine_link.hpp"

#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/notation/typed_things.hpp"
#include "qv-engine/src/ask/search/search.hpp"

namespace desk {

std::string engine_find_capabilities(const qv::DomainModel& model, std::string_view query, std::size_t limit) {
    return qv::find_capabilities(model.pack, query, limit);
}

qv::JsonValue engine_answer_question(const qv::DomainModel& model, std::string_view question) {
    return qv::answer_question(model, question);
}

qv::JsonValue engine_answer_question_as(const qv::DomainModel& model, std::string_view question, std::string_view key) {
    return qv::answer_question_as(model, question, key);
}

std::vector<double> engine_minute_angles(std::string_view question) {
    std::vector<double> out;
    for (const qv::TypedThing& t : qv::read_typed_things(question)) {
        // Readings without the dms mark are dropped here, whatever their kind.
        if (!t.dms) continue;
        switch (t.kind) {
            case qv::ThingKind::Angle: out.push_back(t.value); break;
            // A point or a range adds two entries, value before second, so the flat list does not
            // show which numbers belong together.
            case qv::ThingKind::Point:
            case qv::ThingKind::Range:
                out.push_back(t.value);
                out.push_back(t.second);
                break;
            default: break;
        }
    }
    return out;
}

}  // namespace desk
