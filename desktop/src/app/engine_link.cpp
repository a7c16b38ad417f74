#include "desktop/src/app/engine_link.hpp"

#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/search/search.hpp"

namespace desk {

std::string engine_find_capabilities(const qv::DomainModel& model, std::string_view query, std::size_t limit) {
    return qv::find_capabilities(model.pack, query, limit);
}

qv::JsonValue engine_answer_question(const qv::DomainModel& model, std::string_view question) {
    return qv::answer_question(model, question);
}

}  // namespace desk
