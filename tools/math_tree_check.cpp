// Build step: every typeset formula of the model catalog's sources ("math"
// and each non-null "cond_math" entry of every capability) passes the
// window's tree check, so that no formula falls back to plain text unseen.
// Usage: math_tree_check caps/*.json; prints each failure, exits 1 on any.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "desktop/src/math/math_tree.hpp"
#include "qv-engine/src/text/json.hpp"

int main(int argc, char** argv) {
    int failures = 0;
    std::size_t trees = 0;
    for (int a = 1; a < argc; ++a) {
        std::ifstream in(argv[a], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        qv::JsonParseResult doc = qv::json_parse(text.str());
        if (!in || doc.error) {
            std::fprintf(stderr, "%s: %s\n", argv[a], doc.error ? qv::json_error_text(*doc.error).c_str() : "unreadable");
            ++failures;
            continue;
        }
        const qv::JsonValue* caps = qv::json_get(doc.value, "caps");
        if (caps == nullptr) continue;
        for (const qv::JsonMember& cap : caps->members) {
            auto check = [&](const qv::JsonValue& tree, const std::string& where) {
                ++trees;
                if (std::optional<std::string> error = desk::check_math_tree(tree)) {
                    std::fprintf(stderr, "%s: %s %s: %s\n", argv[a], cap.key.c_str(), where.c_str(), error->c_str());
                    ++failures;
                }
            };
            if (const qv::JsonValue* math = qv::json_get(cap.value, "math"); math && math->kind != qv::JsonKind::Null) {
                check(*math, "math");
            }
            if (const qv::JsonValue* conds = qv::json_get(cap.value, "cond_math")) {
                for (std::size_t i = 0; i < conds->items.size(); ++i) {
                    if (conds->items[i].kind != qv::JsonKind::Null) {
                        check(conds->items[i], "cond_math[" + std::to_string(i) + "]");
                    }
                }
            }
        }
    }
    if (failures > 0) {
        std::fprintf(stderr, "%d of %zu math trees fail the check\n", failures, trees);
        return 1;
    }
    return 0;
}
