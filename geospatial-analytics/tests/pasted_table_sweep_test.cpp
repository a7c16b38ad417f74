// Pasted tables of every form, with the odd lines people paste beside them
// (empty lines, rules, assignments, matrices and edge lists after the table,
// lines of separators only, summary rows, unicode, very long rows), go
// through the whole ask path: every question gets a reply with an outcome,
// and no answer holds a value of a row that sums up the table or that the
// question leaves out.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

namespace {

// Values only a summary row or a left-out row holds.
constexpr std::string_view kSummaryValue = "7777.25";
// Ordinary cells run from -500 to just under 1500, so neither marker can turn up among them by
// chance. A marker found in the inputs must come from the row that was given it.
constexpr std::string_view kLeftOutValue = "8888.5";

// A small deterministic generator (xorshift64*), the same on every platform.
class Generator {
public:
    // The seed must not be zero: shifts and exclusive ors of zero give zero, so the state would
    // never leave it.
    explicit Generator(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1DULL;
    }
    // Gives 0 to n - 1; n must not be zero, since it is the divisor.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    // True about once in the given number of draws, so chance(4) holds for a quarter of them. Each
    // call uses up a draw, so adding or removing one changes all the questions that follow.
    bool chance(std::size_t in) { return below(in) == 0; }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(N)];
    }

private:
    std::uint64_t state_;
};

const char* const kIntros[] = {
    "Mean centre and standard distance:",
    "Mean centre and standard distance of these points:",
    "Moran's I",
    "Global Moran's I of the prices:",
    "IDW estimate at x=300, y=200 with power 2.",
    "Spatial lag of the values, weights row-standardised.",
    "Shimbel index of each node.",
    "Geodesic area of this field boundary on WGS84:",
    "Segregation dissimilarity index:",
    "Look angles from the station to the aircraft:",
    "UTM coordinates for the survey mark:",
    "Weighted mean centre, weights in the last column",
    "First-order trend surface of these spot heights:",
    "",
};

// Names are picked independently for each column, so a header may repeat a name or mix columns
// that do not belong together.
const char* const kColumns[] = {
    "id",    "x",      "y",        "z",      "lat",     "lon",     "latitude", "longitude", "value", "count",
    "x (m)", "y (km)", "dist [km]", "h_m",   "from",    "to",      "minutes",  "name",      "price", "weight",
    "x_m",   "y_km",   "total_pop", "Total", "easting", "northing", "w",       "\u00b5g/m\u00b3", "\u00b0C", "",
};

// Some entries hold line breaks of their own and so add several lines at once, such as a small
// matrix or an edge list.
const char* const kOddLines[] = {
    "",
    "=====",
    "-----",
    "---+---+---",
    "k = 2",
    "W = [[0,1],[1,0]]",
    ";;;",
    "\t\t\t",
    ",,,",
    "  ",
    "contiguity (1 = shares a border), rows T1..T5:",
    "0 1 0\n1 0 1\n0 1 0",
    "0;1;2.5\n1;2;3.0\n2;0;4",
    "W rows: 0 1 1 / 1 0 1 / 1 1 0",
    "values: 3;5;4",
    "caf\u00e9 \u2014 na\u00efve \u00b5 \u2212 \u00b0 \u2032 \u2033 \u2026",
    "Which is it?",
    "exclude the outliers",
    "T1\t5\nT2\t7",
    "1:25k",
};

const char* const kSummaryLabels[] = {"Total", "total", "Sum", "mean", "Mean:", "average", "avg", "median", "Totals"};

std::string number_cell(Generator& g) {
    // With a comma as separator, "1,220" splits in two and leaves its row a cell wider than the
    // header.
    static const char* const kOdd[] = {"\u22121250", "1,220", "-0", "1e3", "0.5.", "NaN", "inf", "12 m", "3.3 \u00b5m", ""};
    if (g.chance(12)) return g.pick(kOdd);
    // The draw is made signed before 500 is taken off, as an unsigned value would wrap below zero.
    // A draw of 120 gives -380, and the range is -500 to 1499.
    std::string text = std::to_string(static_cast<long long>(g.below(2000)) - 500);
    // About half the numbers get a fraction. The digits are not padded, so a draw of 7 gives ".7"
    // and not ".07".
    if (g.chance(2)) text += "." + std::to_string(g.below(100));
    return text;
}

std::string join(const std::vector<std::string>& cells, std::string_view sep) {
    std::string out;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (k) out += sep;
        out += cells[k];
    }
    return out;
}

// The flags tell unsound_reply which marker values to look for, as the question alone does not say
// which rows were added on purpose.
struct Generated {
    std::string question;
    bool has_summary = false;
    bool has_left_out = false;
};

// Builds the question line by line: intro, header, rows, then perhaps a summary row and a left-out
// row. Stray lines are put in last, so they can land between any of these.
Generated generate(Generator& g) {
    Generated out;
    static const char* const kSeparators[] = {";", "\t", ",", "  "};
    const std::string sep = g.pick(kSeparators);
    const std::size_t width = 1 + g.below(5);
    std::vector<std::string> lines;
    if (std::string intro = g.pick(kIntros); !intro.empty()) lines.push_back(intro);
    std::vector<std::string> header;
    for (std::size_t k = 0; k < width; ++k) header.push_back(k == 0 && g.chance(2) ? "id" : g.pick(kColumns));
    lines.push_back(join(header, sep));
    // Read from the header and not from the coin toss above, because the pick from the column
    // names can give "id" as well.
    const bool labelled = header[0] == "id";
    const std::size_t rows = g.below(7);
    for (std::size_t r = 0; r < rows; ++r) {
        std::vector<std::string> cells;
        // There are at most six rows, so labels run from A to F and cannot clash with the Q of the
        // left-out row.
        if (labelled) cells.push_back(std::string(1, static_cast<char>('A' + r)));
        while (cells.size() < width) cells.push_back(number_cell(g));
        // The row grows to 40 times the table's width, up to 200 cells for five columns, while the
        // header stays as it was.
        if (g.chance(20)) cells.resize(width * 40, "1.5");  // a very long row
        lines.push_back(join(cells, sep));
        if (g.chance(8)) lines.push_back(g.pick(kOddLines));
    }
    // Needs a row to sum up, and a second column so that the marker has a cell beside the label.
    if (rows > 0 && width >= 2 && g.chance(4)) {
        std::vector<std::string> cells{g.pick(kSummaryLabels)};
        while (cells.size() < width) cells.emplace_back(kSummaryValue);
        lines.push_back(join(cells, sep));
        out.has_summary = true;
    }
    // Needs an id column, because the instruction names the row by its label, and a second column
    // to hold the marker.
    if (labelled && width >= 2 && g.chance(6)) {
        std::vector<std::string> cells{"Q"};
        while (cells.size() < width) cells.emplace_back(kLeftOutValue);
        lines.push_back(join(cells, sep));
        static const char* const kLeaveOut[] = {"exclude Q", "without Q", "except Q", "leaving out Q"};
        lines.push_back(g.pick(kLeaveOut));
        out.has_left_out = true;
    }
    for (std::size_t n = g.below(3); n > 0; --n) {
        // The + 1 lets a line go in at the very end too. The header is already there, so the list
        // is not empty.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(g.below(lines.size() + 1)), g.pick(kOddLines));
    }
    static const char* const kEnds[] = {"\n", "\r\n"};
    // Line breaks inside an odd line stay "\n" even when "\r\n" is picked, so one question can mix
    // both endings.
    out.question = join(lines, g.pick(kEnds));
    return out;
}

bool is_outcome(std::string_view outcome) {
    for (std::string_view known : {"SOLVED", "NEEDS_INPUT", "INVALID_INPUT", "OUT_OF_SCOPE", "AMBIGUOUS",
                                   "UNRECOGNIZED_FORMAT"}) {
        if (outcome == known) return true;
    }
    return false;
}

// What is wrong with the reply to a question, or nothing.
std::optional<std::string> unsound_reply(const std::string& question, bool has_summary, bool has_left_out) {
    const qv::JsonValue reply = qv::answer_question(geo::domain_model(), question);
    const std::string_view outcome = qv::json_get_string(reply, "outcome");
    if (!is_outcome(outcome)) return "no outcome: " + qv::json_write(reply);
    // A refusal counts as sound whatever the table held; only a solved reply has inputs worth
    // searching.
    if (outcome != "SOLVED") return std::nullopt;
    const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
    if (!inputs) return "solved without inputs: " + qv::json_write(reply);
    // The inputs are searched as text, so a marker is found at any depth. The rest of the reply is
    // left out of the search, so a marker elsewhere in it is no fault.
    const std::string read = qv::json_write(*inputs);
    if (has_summary && read.find(kSummaryValue) != std::string::npos) return "a summary row read as data: " + read;
    if (has_left_out && read.find(kLeftOutValue) != std::string::npos) return "a row left out read as data: " + read;
    return std::nullopt;
}

TEST(PastedTableSweep, LinesWithoutCellsGetAReply) {
    const char* const questions[] = {
        "a,b\n1,2\nk = 2",
        "Mean centre and standard distance:\nid;x;y\n=====\nA;1;2\nB;4;5\nC;7;1",
        "Moran's I\nid,price\n1,8\n2,6\nW = [[0,1],[1,0]]",
        "Moran's I for these tracts:\nid\tvalue\nT1\t5\nT2\t7\nT3\t3\nT4\t9\nT5\t4\n"
        "contiguity (1 = shares a border), rows T1..T5:\n0 1 0 0 1\n1 0 1 0 0\n0 1 0 1 0\n0 0 1 0 1\n1 0 0 1 0",
    };
    // These tables hold neither marker, so both flags are false and only the outcome and the
    // presence of inputs are checked.
    for (const char* q : questions) EXPECT_EQ(unsound_reply(q, false, false), std::nullopt) << q;
}

// The first 1,500 of the 10,000 questions in a normal run (a few seconds);
// all of them with QV_PASTED_SWEEP_ALL set.
TEST(PastedTableSweep, GeneratedTablesGetASoundReply) {
    constexpr std::size_t kQuestions = 10000;
    constexpr std::size_t kQuickQuestions = 1500;
    constexpr std::size_t kShownFailures = 10;
    // Only the variable's presence counts: any value, even 0, asks for the full run.
    const std::size_t asked = std::getenv("QV_PASTED_SWEEP_ALL") ? kQuestions : kQuickQuestions;
    Generator g(0x5EED5EED2026ULL);
    std::size_t summaries = 0, left_out = 0, shown = 0;
    for (std::size_t n = 0; n < asked; ++n) {
        const Generated q = generate(g);
        summaries += q.has_summary;
        left_out += q.has_left_out;
        std::optional<std::string> fault = unsound_reply(q.question, q.has_summary, q.has_left_out);
        // The counter moves only on a fault, as && stops before it otherwise. The first ten faults
        // are printed with their questions; later ones add nothing, but the test has failed by
        // then.
        if (fault && shown++ < kShownFailures) ADD_FAILURE() << q.question << "\n" << *fault;
    }
    // the sweep holds the rows it checks
    EXPECT_GT(summaries, 0u);
    // Without such rows the marker searches would never run and the sweep would pass without
    // testing them. A change to the odds or the seed that loses them fails here.
    EXPECT_GT(left_out, 0u);
}

}  // namespace
