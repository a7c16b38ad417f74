#include "qv-engine/src/ask/placement/item_lists.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// The list found first in the text, as "x y | x y ; values ; labels", or
// "none" when the text holds no list read whole.
std::string first_list(const std::string& text) {
    const std::vector<Token> tokens = tokenize_text(text);
    const TokenMarks used(tokens.size());
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const std::optional<ItemList> list = item_list_at(tokens, used, t);
        if (!list) continue;
        std::string out;
        for (const std::vector<double>& item : list->coordinates) {
            if (!out.empty()) out += " | ";
            for (std::size_t k = 0; k < item.size(); ++k) out += (k ? " " : "") + std::to_string(static_cast<int>(item[k]));
        }
        out += " ;";
        for (double v : list->values) out += " " + std::to_string(static_cast<int>(v));
        out += " ;";
        for (const std::string& label : list->labels) out += " " + label;
        return out;
    }
    return "none";
}

TEST(ItemLists, ListsWrittenInProseAreReadWhole) {
    struct Case {
        const char* text;
        const char* list;
    };
    const Case cases[] = {
        {"T1: (1, 2) T2: (3, 4) T3: (5, 6)", "1 2 | 3 4 | 5 6 ; ; T1 T2 T3"},
        {"1: 1.0, 2.0; 2: 3.0, 4.0; 3: 5.0, 6.0", "1 2 | 3 4 | 5 6 ; ; 1 2 3"},
        {"[1, 2] [3, 4] [5, 6]", "1 2 | 3 4 | 5 6 ; ;"},
        {"from (0,0) 12 g/t, (10,0) 8, (0,10) 21", "0 0 | 10 0 | 0 10 ; 12 8 21 ;"},
        {"12/8, 15/9, 13/12", "12 8 | 15 9 | 13 12 ; ;"},
        {"4 3; 11 8; 18 15", "4 3 | 11 8 | 18 15 ; ;"},
        {"8 12 | 27 9 | 49 14", "8 12 | 27 9 | 49 14 ; ;"},
        {"5 4, 12 11, 18 8", "5 4 | 12 11 | 18 8 ; ;"},
        {"(0; 0) (1250; 80) (1400; 900)", "0 0 | 1250 80 | 1400 900 ; ;"},
        {"1, 1, 12 | 5, 2, 15 | 9, 1, 14", "1 1 12 | 5 2 15 | 9 1 14 ; ;"},
        {"Harl (2, 3) 48 patients, Mossby (4, 1) 12 patients, Crete Lane (3, 5) 30 patients",
         "2 3 | 4 1 | 3 5 ; 48 12 30 ; Harl Mossby Crete Lane"},
        {"point Zorb at (1, 2), point Quim at (3, 4), point Flax at (5, 6)", "1 2 | 3 4 | 5 6 ; ; Zorb Quim Flax"},
        // parted two ways, or by the mark inside an item, or by nothing: no list
        {"1 2; 3 4, 5 6; 7 8", "none"},
        {"1, 2, 3, 4, 5, 6", "none"},
        {"1 2 3 4 5 6", "none"},
        // a value after some points only, in another unit, or counting another thing
        {"(0,0) 12, (10,0) 8, (0,10)", "none"},
        {"(0,0) 12 g/t, (10,0) 8 mg/l, (0,10) 21 g/t", "none"},
        // a label twice, a number or an item written otherwise after the last
        {"A: (1, 2) A: (3, 4) B: (5, 6)", "none"},
        {"4 3; 11 8; 18 15; 7", "none"},
        {"A (1, 2), B (3, 4), C (5, 6), D7 (8, 9)", "none"},
        // rows that name each other list neighbours, not points
        {"0: 1, 2; 1: 0, 2; 2: 0, 1", "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(first_list(c.text), c.list) << c.text;
}

}  // namespace
}  // namespace qv
