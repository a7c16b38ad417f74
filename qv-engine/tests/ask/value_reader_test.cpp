/*
 * Turns plain questions into the inputs of one capability and compares the result with exact
 * expected text. A question is tokenized and read against a procedure of the shared test model,
 * which gives the inputs found, a count of unread values, doubts, open needs, the asked target and
 * a score. Tables of cases go through one checking function, while single readings are examined
 * where a case needs more than that. Doubts are compared word for word, so a change of wording in
 * the reader must be carried over here.
 */
#include <algorithm>

#include "qv-engine/src/ask/choosing/value_reader.hpp"
#include "qv-engine/tests/ask/ask_fixture.hpp"

#include <gtest/gtest.h>

namespace {

// Index, pack and procedure all come from the one shared test model, so the words of the question
// are matched against the model that declares the capability.
qv::CandidateReading read(std::string_view key, const char* question) {
    const qv::DomainModel& model = qv_test::ask_model();
    std::shared_ptr<const qv::AskIndex> index = qv::shared_ask_index(model.pack);
    return qv::read_input_values(*index, model.pack, qv_test::procedure(model, key), qv::tokenize_text(question));
}

// Writes the inputs in the order the reading holds them, so a comparison checks order as well as
// names and values. Number style shows too: a value read as a real is 40.0, one read as a whole
// number is 12.
std::string inputs_json(const qv::CandidateReading& r) {
    qv::JsonValue o = qv::json_object();
    for (const qv::NamedInput& in : r.inputs) qv::json_set(o, in.name, qv::input_value_to_json(in.value));
    return qv::json_write(o);
}

// Compares the whole doubt, not a part of it. When a wording changes in the reader, the
// EXPECT_FALSE uses below must change with it, since they also hold for a text that no longer
// exists.
bool has_doubt(const qv::CandidateReading& r, const std::string& d) {
    return std::find(r.doubt.begin(), r.doubt.end(), d) != r.doubt.end();
}

struct Case {
    const char* key;
    const char* question;
    const char* inputs;  // the values read, as compact JSON
    // Values found but placed in no input. A value set aside, such as a question number, is not
    // counted.
    std::uint64_t unread;
    const char* doubt;   // a doubt the reading must carry, or ""
};

// Looks only for the one named doubt and lets others stand beside it. An empty doubt text means
// that doubts are not checked, not that there must be none.
void check(const Case& c) {
    qv::CandidateReading r = read(c.key, c.question);
    EXPECT_EQ(inputs_json(r), c.inputs) << c.question;
    EXPECT_EQ(r.unread, c.unread) << c.question;
    if (*c.doubt) {
        EXPECT_TRUE(has_doubt(r, c.doubt)) << c.question << "\nmissing: " << c.doubt;
    }
}

// The capabilities differ in what they accept: Albers takes pure numbers and a choice of
// ellipsoid, the geodesic a distance with a unit, the mean elevation two lists, the tile a
// whole-number zoom, and the slope a number in percent.
constexpr const char* kAlbers = "geo_albers_equal_area_forward";
constexpr const char* kGeodesic = "geo_geodesic_destination";
constexpr const char* kElevation = "geo_weighted_mean_elevation";
constexpr const char* kTile = "geo_tile_index";
constexpr const char* kSlope = "geo_slope_class";

// A value after a symbol and '=' or ':' goes to that input, whatever the case of the symbol. On a
// pure number a percent sign divides by a hundred, so 'lat = 5 %' gives 0.05, while a length unit
// makes the value unread. A symbol given twice keeps the last value and leaves a doubt.
TEST(ValueReader, SymbolValues) {
    // A list given to a plain-number input counts as one unread value, not one per item. Zoom 2.5
    // is taken here because the symbol names its input outright; the stated form 'zoom level 12.5'
    // further down leaves its number unread.
    const Case cases[] = {
        {kAlbers, "lat1 = 29.5, lon0 = -96", R"({"lat1":29.5,"lon0":-96.0})", 0, ""},
        {kAlbers, "LAT1: 29.5", R"({"lat1":29.5})", 0, ""},
        {kGeodesic, "distance = 10 m", R"({"distance":"10 m"})", 0, ""},
        {kGeodesic, "distance = 10", "{}", 1, "distance needs a unit of its kind"},
        {kAlbers, "lat = 5 %", R"({"lat":0.05})", 0, ""},
        {kAlbers, "lat = 5 km", "{}", 1, "lat is a pure number, but a unit is written after it"},
        {kAlbers, "ellipsoid = GRS80, lat = 40", R"({"lat":40.0,"ellipsoid":"GRS80"})", 0, ""},
        {kAlbers, "ellipsoid = GRS 80", "{}", 1, "ellipsoid is written as an expression this reader does not read"},
        {kAlbers, "lat = 1, zoom = 3", R"({"lat":1.0})", 1, ""},  // another capability's input
        {kAlbers, "lat = 1, zz = 3", R"({"lat":1.0})", 1, ""},    // read as a number, left unplaced
        {kAlbers, "lat = 1, lat = 2", R"({"lat":2.0})", 0, "lat is given twice"},
        {kTile, "zoom = 2.5", R"({"zoom":2.5})", 0, ""},
        {kElevation, "elevations = [1, 2]", R"({"elevations":[1,2]})", 0, ""},
        {kAlbers, "lat = [1, 2]", "{}", 1, ""},
    };
    for (const Case& c : cases) check(c);
}

// Lists without an '=' sign. A bare run needs three numbers, so 'elevations 3, 4, 5' is a list
// while '3 and 4, 5' leaves three single values unread. Items of a bare run come out as reals
// (3.0), and bracketed items keep their whole-number writing (3).
TEST(ValueReader, StatedLists) {
    // A label beats position, so weights written first still go to weights. Unlabelled brackets
    // fill the list inputs in declared order: [1] goes to elevations, [2] to weights, and [3]
    // finds no input. A nested list is unread but uses up no input, so the [3] after it still
    // becomes the elevations.
    const Case cases[] = {
        {kElevation, "elevations 3, 4, 5 and weights 1, 2, 3",
         R"({"elevations":[3.0,4.0,5.0],"weights":[1.0,2.0,3.0]})", 0, ""},
        {kElevation, "weights 1, 2, 3 and elevations 3, 4 and 5",
         R"({"elevations":[3.0,4.0,5.0],"weights":[1.0,2.0,3.0]})", 0, ""},
        {kElevation, "the values [3, 4, 5] and [6, 7, 8]", R"({"elevations":[3,4,5],"weights":[6,7,8]})", 0, ""},
        {kElevation, "(1, 2) and (3, 4)", R"({"elevations":[1,2],"weights":[3,4]})", 0,
         "points written as pairs are read only by a documented form"},
        {kElevation, "[0-1 2; 1-2 3]", "{}", 0, "a list that is not a list of numbers"},
        {kElevation, "[[1, 2]] and [3]", R"({"elevations":[3]})", 1, ""},
        {kElevation, "[1] [2] [3]", R"({"elevations":[1],"weights":[2]})", 1, ""},
        {kElevation, "3 and 4, 5", "{}", 3, ""},  // no run of three
    };
    for (const Case& c : cases) check(c);
    // Three pairs meet two list inputs, yet the doubt about pairs must appear once for the
    // reading, not once for each pair.
    qv::CandidateReading r = read(kElevation, "(1, 2) and (3, 4) and (5, 6)");
    EXPECT_EQ(std::count(r.doubt.begin(), r.doubt.end(), "points written as pairs are read only by a documented form"), 1);
}

// Here words of the input's meaning point to the number instead of a symbol. The unit rule still
// holds: 'a distance of 5 km' is read and 'a distance of 5' is not. A fractional zoom level is
// left unread, not rounded to 12.
TEST(ValueReader, StatedNumbers) {
    const Case cases[] = {
        {kSlope, "slope of 30 %", R"({"slope":30.0})", 0, ""},  // the meaning says percent
        {kGeodesic, "a distance of 5 km", R"({"distance":"5 km"})", 0, ""},
        {kGeodesic, "a distance of 5", "{}", 1, ""},
        {kTile, "zoom level 12.5", "{}", 1, ""},
        {kTile, "zoom level 12", R"({"zoom":12})", 0, ""},
        {kTile, "zoom level 10^3", R"({"zoom":10})", 0, ""},
        // "longitude" labels 50, so it is not read after 40 as well
        {kTile, "latitude 40 longitude 50", R"({"lat":40.0,"lon":50.0})", 0, ""},
        {kTile, "latitude = 40 longitude = 50", R"({"lat":40.0,"lon":50.0})", 0, ""},
        {kTile, "latitude 40 and longitude -100", R"({"lat":40.0,"lon":-100.0})", 0, ""},
        // a latitude and longitude written together are the point, not the latitude of origin
        {kAlbers, "latitude 40 and longitude -100", R"({"lat":40.0,"lon":-100.0})", 0, ""},
    };
    for (const Case& c : cases) check(c);
}

// A number that no word points to may still be taken when there is just one required input. The
// procedure is built by hand so that no other input can claim the 7.
TEST(ValueReader, LoneNumberGoesToTheOneRequiredInput) {
    const qv::DomainModel& model = qv_test::ask_model();
    std::shared_ptr<const qv::AskIndex> index = qv::shared_ask_index(model.pack);
    qv::Procedure p;
    p.key = "lone";
    p.inputs.resize(1);
    p.inputs[0].symbol = "n";
    p.inputs[0].kind = "number";
    p.inputs[0].meaning = "value";
    std::vector<qv::Token> t = qv::tokenize_text("How big is 7?");
    EXPECT_EQ(inputs_json(qv::read_input_values(*index, model.pack, p, t)), R"({"n":7.0})");
    // Only the meaning changes between the two readings. An input that counts a named thing does
    // not take a bare 7 from a question that mentions no facilities, so the number is unread and n
    // stays among the needs.
    p.inputs[0].meaning = "number of facilities";
    qv::CandidateReading r = qv::read_input_values(*index, model.pack, p, t);
    EXPECT_EQ(inputs_json(r), "{}");
    EXPECT_EQ(r.unread, 1u);
    EXPECT_EQ(r.needs, (std::vector<std::string>{"n"}));
}

// A choice is recognised by its own value in any letter case and returned in the declared
// spelling. Two different choices for one input cancel out: neither is taken, and a doubt reports
// the conflict instead of the first one winning.
TEST(ValueReader, ChoicesAndCollection) {
    const Case cases[] = {
        {kAlbers, "with the grs80 ellipsoid", R"({"ellipsoid":"GRS80"})", 0, ""},
        {kAlbers, "WGS84 or GRS80", "{}", 0, "several values of ellipsoid are written"},
        {kAlbers, "lat = 40 with a false easting", R"({"lat":40.0})", 0,
         "the question mentions 'false' of the optional input FE, which is not read"},
    };
    for (const Case& c : cases) check(c);

    // Declared order, whatever the order the values were found in.
    qv::CandidateReading r = read(kAlbers, "GRS80, lon0 = -96, lat = 40");
    EXPECT_EQ(inputs_json(r), R"({"lat":40.0,"lon0":-96.0,"ellipsoid":"GRS80"})");
    // Needs lists the required inputs still open. Albers has seven; lat, lon0 and the ellipsoid
    // are given here, which leaves four.
    EXPECT_EQ(r.needs, (std::vector<std::string>{"lon", "lat1", "lat2", "lat0"}));

    // An empty question is a valid one: nothing is read or unread, all seven required inputs are
    // needed, and the score is zero.
    r = read(kAlbers, "");
    EXPECT_EQ(r.needs.size(), 7u);
    EXPECT_EQ(r.unread, 0u);
    EXPECT_TRUE(has_doubt(r, "the question does not name a result this capability gives"));
    EXPECT_EQ(r.reader_score, 0.0f);
}

// The asked quantity is matched to an output by its words, and the target holds the output's
// symbol, so 'northing' becomes y. Naming an ordinary output scores 1.0 and naming the primary one
// 2.5.
TEST(ValueReader, AskedQuantity) {
    qv::CandidateReading r = read(kAlbers, "What is the northing?");
    EXPECT_EQ(r.target, std::optional<std::string>("y"));
    EXPECT_EQ(r.reader_score, 1.0f);
    r = read(kAlbers, "What is the easting?");
    EXPECT_EQ(r.reader_score, 2.5f);  // the primary output

    // A question that asks for something unsuitable still has its values read: lat = 40 is kept
    // and the mismatch is reported only as a doubt.
    const Case cases[] = {
        {kAlbers, "Compute q for lat = 40", R"({"lat":40.0})", 0, "the asked quantity is written as the symbol 'q'"},
        {kGeodesic, "What is the latitude of the start point?", "{}", 0, "the asked quantity is the input lat1"},
        {kElevation, "What is the elevation?", "{}", 0, "the result is the 'weighted' one, which the question does not say"},
        {kAlbers, "Given two points, lat = 40", R"({"lat":40.0})", 0, "the question does not say which quantity it asks for"},
        // what the result is of names another capability's quantity
        {kAlbers, "What is the northing of the elevation?", "{}", 0,
         "the question asks about a result of 'elevation', which this capability does not name"},
        {kAlbers, "What is the elevation?", "{}", 0, "the asked 'elevation' is not a word of this capability"},
    };
    for (const Case& c : cases) check(c);
    // the symbol of one of this capability's own results names that result
    EXPECT_FALSE(has_doubt(read(kAlbers, "Compute x and y for lat = 40"), "the asked quantity is written as the symbol 'x'"));
    // The hyphenated word must not be called foreign as a whole, because 'northing' inside it is
    // an output word of this capability.
    EXPECT_FALSE(has_doubt(read(kAlbers, "What is the scale-northing?"),
                           "the asked 'scale-northing' is not a word of this capability"));
    // what it is of, in words no capability uses, is context
    for (const std::string& d : read(kAlbers, "What is the northing of the river?").doubt) {
        // Searches for the word inside the doubt, so any wording that mentions the river fails.
        // The reading is a temporary that lives through the loop because the range binds directly
        // to its member; a function returning a reference to that member would not keep it alive.
        EXPECT_EQ(d.find("river"), std::string::npos) << d;
    }
}

// Words and signs that the capability does not know raise a doubt of their own, even when the
// asked result itself is matched. In the last case the question names a sibling capability, and
// the doubt gives the word that would tell the two apart.
TEST(ValueReader, CapabilityWords) {
    const Case cases[] = {
        {kAlbers, "What is the ratio of the northing?", "{}", 0,
         "the question asks about 'ratio', which this capability does not mention"},
        {kAlbers, "What is lat / lon", "{}", 0, "the question asks about '/', which this capability does not mention"},
        {kAlbers, "What is the northing of the tile?", "{}", 0,
         "the question asks about 'tile', which this capability does not mention"},
        // a role word places a point; it never points away
        {kAlbers, "What is the northing of the destination?", "{}", 0, ""},
        // the rhumb line named: the geodesic must be named too
        {kGeodesic, "Rhumb destination: lat1 = 1, lon1 = 2", R"({"lat1":1.0,"lon1":2.0})", 0,
         "the question does not say 'direct', which tells this capability from Destination along a rhumb line "
         "(loxodrome) on the ellipsoid"},
    };
    for (const Case& c : cases) check(c);
    // a destination that names neither way of going is the geodesic's
    for (const char* q : {"Geodesic destination: lat1 = 1, lon1 = 2", "Destination: lat1 = 1, lon1 = 2"}) {
        // Searches for the common phrase of these doubts, so the check fails whichever sibling
        // capability the doubt names.
        qv::CandidateReading r = read(kGeodesic, q);
        for (const std::string& d : r.doubt) EXPECT_EQ(d.find("tells this capability"), std::string::npos) << q << ": " << d;
    }
}

// Every value left over, as "text (kind)" with "aside" when set aside.
std::vector<std::string> left_over_of(const qv::CandidateReading& r) {
    // The text is the reader's own writing of the value, so '8 degrees' appears as '8 deg'.
    std::vector<std::string> out;
    for (const qv::LeftoverValue& v : r.left_over) out.push_back(v.text + " (" + v.kind + ")" + (v.set_aside ? " aside" : ""));
    return out;
}

TEST(ValueReader, LeftoverNumbersCompeteOnlyForInputsTheyCouldFill) {
    struct LeftoverCase {
        const char* key;
        const char* question;
        std::vector<std::string> left_over;
    };
    // The start states every input but the ellipsoid, so each tail adds exactly one number that
    // has no place. The inputs must come out the same for every tail.
    const char* start = "Destination from lat1 = 52.2, lon1 = 0.12, azimuth 45 degrees, distance 100 km";
    auto q = [&](const char* tail) { return std::string(start) + tail; };
    // The first eight tails hold numbers that no input here could take. The '2 h' is a proper
    // quantity, but no input of this capability is a time.
    const std::string questions[] = {
        q(". Homework question 3."), q(", Problem 29."), q(", 14 of us."), q(", 7 pax."), q(" across 8 fields."),
        q(", for my 8th birthday."), q(" (1 = a road)."), q(" and 2 h."),
        // could fill an input: a second length, a plain number beside filled plain inputs,
        // a term of a formula, an angle with its unit written out
        q(" and 30 km."), q(" and 7."), q(" x 100."), q(" and 8 degrees."),
    };
    // Entry i belongs to question i. The loop takes its bound from the questions alone, so both
    // arrays must keep the same order and length, and each entry needs at least one text because
    // the first is looked at below.
    const std::vector<std::string> expected[] = {
        {"3 (question number) aside"}, {"29 (problem number) aside"}, {"14 (people) aside"}, {"7 (people) aside"},
        {"8 (fields) aside"}, {"8 (ordinal) aside"}, {"1 (legend value) aside"}, {"2 h (time) aside"},
        {"30 km (length)"}, {"7 (number)"}, {"100 (formula)"}, {"8 deg (angle)"},
    };
    for (std::size_t i = 0; i < std::size(questions); ++i) {
        qv::CandidateReading r = read(kGeodesic, questions[i].c_str());
        SCOPED_TRACE(questions[i]);
        EXPECT_EQ(inputs_json(r), R"({"lat1":52.2,"lon1":0.12,"azimuth":45.0,"distance":"100 km","ellipsoid":"WGS84"})");
        EXPECT_EQ(left_over_of(r), expected[i]);
        const bool aside = expected[i][0].ends_with(" aside");
        EXPECT_EQ(r.unread, aside ? 0u : 1u);
    }
}

// Whether a head count is set aside depends on what is still open. Latitude and longitude are
// filled but the zoom is not, so the 12 stays a rival and counts as unread, yet it is not placed
// in the zoom.
TEST(ValueReader, CountsGiveWayToAnOpenCountOfTheCapability) {
    // an open whole-number input (the zoom) may be what "12 friends" states; "question 3" numbers work alone
    qv::CandidateReading r = read(kTile, "Tile at latitude 40 longitude 50 for 12 friends");
    EXPECT_EQ(left_over_of(r), std::vector<std::string>{"12 (people)"});
    EXPECT_EQ(r.unread, 1u);
    r = read(kTile, "Question 3: tile at latitude 40 longitude 50");
    EXPECT_EQ(left_over_of(r), std::vector<std::string>{"3 (question number) aside"});
    EXPECT_EQ(r.unread, 0u);
}

// The question fills both lists and leaves 9 km over. Reading it twice catches results that depend
// on state kept from the first call.
TEST(ValueReader, SameArgumentsGiveEqualReadings) {
    const char* q = "What is the weighted mean elevation of 3, 4, 5 with weights 1, 2, 3 and 9 km?";
    qv::CandidateReading a = read(kElevation, q), b = read(kElevation, q);
    EXPECT_EQ(inputs_json(a), inputs_json(b));
    EXPECT_EQ(a.doubt, b.doubt);
    EXPECT_EQ(a.unread, b.unread);
    EXPECT_EQ(a.target, b.target);
}

}  // namespace
