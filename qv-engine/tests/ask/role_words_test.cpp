// The words that bind a question's things to their roles, read on tokens
// alone: centre words in place names, verbs of looking, the thing a height
// belongs to, heights said of two things in turn, and lists named by "<what>
// at <where> is <values>".
#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/role_words.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/placement/height_holders.hpp"
#include "qv-engine/src/ask/placement/list_roles.hpp"

#include <gtest/gtest.h>

namespace {

// The position of the n-th token (from 0) whose text is `text`.
std::size_t at(const std::vector<qv::Token>& tokens, std::string_view text, int n = 0) {
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        // n goes down only on a match, because && skips its right side otherwise. With n = 1 the
        // first match lowers it to 0 and the second one is returned.
        if (tokens[k].text == text && n-- == 0) return k;
    }
    // ADD_FAILURE marks the test as failed but lets it go on, so a row with a mistyped word is
    // then read at token 0 and may report a second failure that means nothing.
    ADD_FAILURE() << "no token " << text;
    return 0;
}

TEST(RoleWords, CentreWordsInPlaceNames) {
    struct Case {
        const char* text;
        const char* word;
        // True when the word belongs to a place such as a town or an event center, false when it
        // is the centre of a map or projection or stands alone.
        bool place;
    };
    // Rows of the same shape differ only in the owner: "the city's centre" and "the centre of
    // Geneva" are places, "the map's centre" and "the centre of the map" are not. A rule on
    // grammar alone would fail one of each pair.
    const Case cases[] = {
        {"where does the town centre go", "centre", true},
        {"from the event center at", "center", true},
        {"the city's centre (46 N, 6 E)", "centre", true},
        {"the centre of Geneva is at", "centre", true},
        {"the centre of the map is at", "centre", false},
        {"the map's centre is at", "centre", false},
        {"projection centre 46 N 6 E", "centre", false},
        {"centred on 46 N 6 E", "centred", false},
        {"with the centre at 46 N", "centre", false},
        {"from the centre to", "centre", false},
    };
    for (const Case& c : cases) {
        const std::vector<qv::Token> tokens = qv::tokenize_text(c.text);
        EXPECT_EQ(qv::is_place_centre(tokens, at(tokens, c.word)), c.place) << c.text;
    }
}

TEST(RoleWords, VerbsOfLooking) {
    struct Case {
        const char* text;
        const char* word;
        bool verb;
    };
    // The same word appears on both sides: "point" is a verb after "must" and a noun after "the".
    // "look" in "look angles" is false as well, though it opens the text.
    const Case cases[] = {
        {"must aim its camera at the dish", "aim", true},
        {"the dish must point at the balloon", "point", true},
        {"the point at 47 N", "point", false},
        {"look angles from the dish", "look", false},
        {"can I see the mast", "see", true},
        {"the balloon is in view of the dish", "view", false},
        {"along the line of sight", "sight", false},
    };
    for (const Case& c : cases) {
        const std::vector<qv::Token> tokens = qv::tokenize_text(c.text);
        EXPECT_EQ(qv::is_looking_verb(tokens, at(tokens, c.word)), c.verb) << c.text;
    }
}

TEST(RoleWords, TheThingAHeightBelongsTo) {
    using enum qv::WordRole;
    struct Case {
        const char* text;
        const char* number;
        std::optional<qv::WordRole> role;  // nullopt: two roles
        bool said;                         // false: the words say nothing
    };
    // First is the side that looks and Second the thing looked at, whichever the sentence names
    // first. In "Is a 30 m mast visible to a 2 m tall observer?" the later number, 2, is First.
    // "can a 2 m target see" pulls both ways, since a target is looked at but here does the
    // seeing, so the role is empty.
    const Case cases[] = {
        {"Can a 2 m tall observer see the top of a 30 m mast?", "2", First, true},
        {"Can a 2 m tall observer see the top of a 30 m mast?", "30", Second, true},
        {"From the top of a 30 m tower, can I see a 2 m person?", "30", First, true},
        {"From the top of a 30 m tower, can I see a 2 m person?", "2", Second, true},
        {"Is a 30 m mast visible to a 2 m tall observer?", "2", First, true},
        {"would a 1.7 m hiker see a 25 m mast", "1.7", First, true},
        {"2 m tall observer sees a 30 m mast", "2", First, true},  // the value opens the text
        {"observer eye height 30 m, target height 2 m", "30", First, true},
        {"observer eye height 30 m, target height 2 m", "2", Second, true},
        {"can a 2 m target see a 30 m mast", "2", std::nullopt, true},
        {"Tower 30 m at the start, roof 5 m above ground", "30", std::nullopt, false},
    };
    for (const Case& c : cases) {
        const std::vector<qv::Token> tokens = qv::tokenize_text(c.text);
        // Two layers of optional carry different answers: an empty result means the words say
        // nothing of a holder, while a result with an empty role means they point to both.
        const std::optional<qv::HolderRole> held = qv::height_holder_role(tokens, at(tokens, c.number), 1);
        // ASSERT ends the whole test at the first row that fails here, so the rows after it are
        // not run.
        ASSERT_EQ(held.has_value(), c.said) << c.text << " / " << c.number;
        // Rows that expect no holder get here with held empty, and reading its role would then be
        // undefined.
        if (held) EXPECT_EQ(held->role, c.role) << c.text << " / " << c.number;
    }
}

TEST(RoleWords, HeightsSaidOfTwoThingsInTurn) {
    using enum qv::WordRole;
    struct Case {
        const char* text;
        // The roles go with the numbers in text order: the first of the pair is for 500, the
        // second for 12000. No value means that the text binds the heights to nothing.
        std::optional<std::pair<qv::WordRole, qv::WordRole>> roles;
    };
    // The first two rows swap only "origin" and "point" and the roles swap with them. Nothing
    // requires two different roles: "origin and origin heights" gives First twice.
    const Case cases[] = {
        {"ENU of P relative to the origin O, origin and point heights 500 m and 12000 m", std::pair{First, Second}},
        {"ENU of P relative to the origin O, point and origin heights 500 m and 12000 m", std::pair{Second, First}},
        {"the heights of the observer and the target are 500 m and 12000 m", std::pair{First, Second}},
        {"ENU of the point P relative to the origin O; heights 500 m and 12000 m respectively",
         std::pair{Second, First}},
        // without "respectively" the order of earlier names binds nothing
        {"ENU of the point P relative to the origin O; heights 500 m and 12000 m", std::nullopt},
        {"origin and origin heights 500 m and 12000 m", std::pair{First, First}},
    };
    for (const Case& c : cases) {
        const std::vector<qv::Token> tokens = qv::tokenize_text(c.text);
        // b + 2 is the token after the second height's unit. In the row with "respectively" it is
        // the index of that word; in rows that end with the unit it equals tokens.size().
        const std::size_t a = at(tokens, "500"), b = at(tokens, "12000");
        EXPECT_EQ(qv::respective_roles(tokens, a, b, b + 2), c.roles) << c.text;
    }
}

TEST(RoleWords, ListsNamedByWhatIsMeasuredWhere) {
    struct Case {
        const char* text;
        // Compared with whole tokens, so "1" finds the first distance and not the start of 12000.
        const char* first_number;
        const char* words;  // the list's words, apart by blanks; "-" when the usual words around it count
    };
    // Most sentences come twice, once for each of their lists, to show that the lists get
    // different words. "distance" is expected even where the text says only "km from the centre",
    // and "centre" comes out as "center".
    const Case cases[] = {
        {"density at 1, 2, 3 km from the centre is 12000, 8100, 5500", "1", "distance center"},
        {"density at 1, 2, 3 km from the centre is 12000, 8100, 5500", "12000", "density"},
        {"at 1, 2, 3 km from the centre the density is 12000, 8100, 5500", "12000", "density"},
        {"at 1, 2, 3 km from the centre the density is 12000, 8100, 5500", "1", "distance center"},
        {"population density at distances of 1, 2, 3 km from the CBD is 12000, 8100, 5500", "12000", "density population"},
        {"population density at distances of 1, 2, 3 km from the CBD is 12000, 8100, 5500", "1", "distance cbd"},
        {"the density is 12000, 8100, 5500 per km2 at 1, 2, 3 km", "12000", "density"},
        {"densities 12000, 8100, 5500 at distances 1, 2, 3 km", "12000", "-"},
        {"elevations at 1, 2, 3 are 10, 20, 30", "1", "-"},
    };
    for (const Case& c : cases) {
        const std::vector<qv::Token> tokens = qv::tokenize_text(c.text);
        const std::optional<std::vector<qv::ContextWord>> words = qv::worded_list_context(tokens, at(tokens, c.first_number));
        // The dash stands for no result at all. An empty list of words would give an empty string
        // instead, so the two cannot be mistaken for each other.
        std::string got = "-";
        if (words) {
            got.clear();
            // The words are joined in the order returned, so order is checked too: "population
            // density" has to give "density" before "population".
            for (const qv::ContextWord& w : *words) got += (got.empty() ? "" : " ") + w.word;
        }
        EXPECT_EQ(got, c.words) << c.text << " / " << c.first_number;
    }
}

}  // namespace
