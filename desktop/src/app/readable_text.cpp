#include "desktop/src/app/readable_text.hpp"

#include <array>
#include <cctype>
#include <optional>
#include <set>
#include <utility>

#include "desktop/src/app/compute.hpp"
#include "desktop/src/app/data.hpp"
#include "desktop/src/app/search.hpp"
#include "qv-engine/src/engine/domain_model.hpp"
#include "qv-engine/src/text/people_text.hpp"
#include "qv-engine/src/text/symbol_text.hpp"

namespace desk {

namespace {

bool is_key_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// "a=1, h='2 m', e='WGS84'" as "a = 1, h = 2 m, e = WGS84".
std::string call_arguments(std::string_view args) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const char c = args[i];
        if (c == '\'') {
            quoted = !quoted;
        } else if (c == '=' && !quoted) {
            out += " = ";
        } else {
            out += c;
        }
    }
    return out;
}

// The name of the capability `key`, or nothing when no capability has it.
std::optional<std::string> capability_name(std::string_view key) {
    if (!capability_form(key)) return std::nullopt;
    SearchHit hit = make_search_hit(models()[0].id, key, "", 0.0f, "");
    if (hit.name.empty() || hit.name == key) return std::nullopt;
    return hit.name;
}

// Every choice of every capability written as a code (words joined by "_").
const std::set<std::string, std::less<>>& choice_codes() {
    static const std::set<std::string, std::less<>> codes = [] {
        std::set<std::string, std::less<>> out;
        for (const qv::Procedure& p : models()[0].accessor().pack.procedures)
            for (const qv::ProcedureInput& in : p.inputs)
                for (const std::string& c : in.choices)
                    if (c.find('_') != std::string::npos) out.insert(c);
        return out;
    }();
    return codes;
}

}  // namespace

std::string choice_text(std::string_view choice) { return qv::choice_words(choice); }

std::string unit_text(std::string_view unit) { return qv::unit_text(unit); }

std::string symbol_text(std::string_view symbol) { return qv::symbol_text(symbol); }

std::string readable_text(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.substr(i).starts_with("solve('")) {
            const std::size_t key_end = text.find('\'', i + 7);
            const std::size_t close = key_end == std::string_view::npos ? key_end : text.find(')', key_end);
            if (close != std::string_view::npos) {
                std::string_view rest = text.substr(key_end + 1, close - key_end - 1);
                if (rest.starts_with(",")) rest.remove_prefix(1);
                while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
                out += call_arguments(rest);
                i = close + 1;
                continue;
            }
        }
        if (is_key_char(text[i]) && (i == 0 || !is_key_char(text[i - 1]))) {
            std::size_t end = i;
            while (end < text.size() && is_key_char(text[end])) ++end;
            const std::string_view word = text.substr(i, end - i);
            if (word.find('_') != std::string_view::npos) {
                if (std::optional<std::string> name = capability_name(word)) {
                    out += *name;
                    i = end;
                    continue;
                }
                if (choice_codes().count(word)) {
                    out += choice_text(word);
                    i = end;
                    continue;
                }
            }
            out += word;
            i = end;
            continue;
        }
        out += text[i++];
    }
    return qv::raised_unit_powers(qv::formula_text(out));
}

}  // namespace desk
