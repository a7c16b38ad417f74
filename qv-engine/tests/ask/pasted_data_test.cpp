// Data pasted into questions, read as typed things: tables with a header,
// rows of numbers, named rows, rows between slashes, call arguments, edges
// as tuples and runs of points.
#include <cmath>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/arrow_pairs.hpp"
#include "qv-engine/src/ask/notation/pasted_calls.hpp"
#include "qv-engine/src/ask/notation/pasted_edges.hpp"
#include "qv-engine/src/ask/notation/pasted_points.hpp"
#include "qv-engine/src/ask/notation/pasted_rows.hpp"
#include "qv-engine/src/ask/notation/point_exclusions.hpp"

#include <gtest/gtest.h>

namespace qv {
namespace {

std::string number_text(double v) {
    if (std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    std::string s = std::to_string(v);
    while (s.back() == '0') s.pop_back();
    return s;
}

std::string cells_text(const std::vector<PastedCell>& cells) {
    std::string out;
    for (const PastedCell& c : cells) {
        if (!out.empty()) out += '|';
        out += c.number ? number_text(*c.number) : "'" + c.text + "'";
    }
    return out;
}

// One block as "table(name)[header]{row;row}", "rows(name){row;row}",
// "list(name){row}" or "pairs(name){name|number|unit;...}", numbers as numbers and other cells quoted; the blocks
// of a text joined by " + ".
std::string blocks_text(std::string_view text) {
    const std::vector<Token> tokens = tokenize_text(text);
    std::string out;
    for (const PastedBlock& b : read_pasted_blocks(text, tokens)) {
        if (!out.empty()) out += " + ";
        static constexpr const char* kShapes[] = {"table", "rows", "list", "pairs"};
        out += kShapes[static_cast<int>(b.shape)];
        out += "(" + b.name + ")";
        if (b.shape == PastedShape::Table) out += "[" + cells_text(b.header) + "]";
        out += "{";
        for (std::size_t r = 0; r < b.rows.size(); ++r) out += (r ? ";" : "") + cells_text(b.rows[r]);
        out += "}";
        if (!b.summary_rows.empty()) {
            out += "!{";
            for (std::size_t r = 0; r < b.summary_rows.size(); ++r) out += (r ? ";" : "") + cells_text(b.summary_rows[r]);
            out += "}";
        }
    }
    return out;
}

TEST(PastedRows, TextToTypedBlocks) {
    struct Case {
        const char* text;
        const char* blocks;
    };
    const Case cases[] = {
        // tables with a header row, semicolon, tab or comma separated
        {"id;x;y\nPS1;0;0\nPS2;420;150", "table()['id'|'x'|'y']{'PS1'|0|0;'PS2'|420|150}"},
        {"Distance-band weights, threshold 500 m:\nid;x_m;y_m\nPS1;0;0\nPS2;420;150",
         "table(Distance-band weights, threshold 500 m)['id'|'x_m'|'y_m']{'PS1'|0|0;'PS2'|420|150}"},
        {"station\tlat\tlon\nSSM-12\t-27.4698\t153.0251", "table()['station'|'lat'|'lon']{'SSM-12'|-27.4698|153.0251}"},
        {"x,y,z\n0,0,12.1\n100,0,13.4", "table()['x'|'y'|'z']{0|0|12.1;100|0|13.4}"},
        {"id   x     y\nA    1.0   2.0\nB    4.0   5.5", "table()['id'|'x'|'y']{'A'|1|2;'B'|4|5.5}"},  // aligned columns
        {"1  2  3\n4  5  6", "rows(){1|2|3;4|5|6}"},
        {"X;Y\n652469.02;6862035.26\n-> latitude, longitude", "table()['X'|'Y']{652469.02|6862035.26}"},
        {"point;lat;lon;h_ellipsoidal_m\nCP1 (origin);59.3293;18.0686;28.4\nP7;59.3321;18.0752;31.9",
         "table()['point'|'lat'|'lon'|'h_ellipsoidal_m']{'CP1 (origin)'|59.3293|18.0686|28.4;'P7'|59.3321|18.0752|31.9}"},
        {"from;to;minutes\n0;1;2.5\n1;2;3.0", "table()['from'|'to'|'minutes']{0|1|2.5;1|2|3}"},
        {"tract\tgroup_count\ttotal_pop\nT01\t310\t2150\nT02\t1240\t1980",
         "table()['tract'|'group_count'|'total_pop']{'T01'|310|2150;'T02'|1240|1980}"},
        {"ring;dist_km;persons_per_km2\n1;0.5;15200\n2;2;11800",
         "table()['ring'|'dist_km'|'persons_per_km2']{1|0.5|15200;2|2|11800}"},
        {"Windows line ends:\r\nx;y\r\n1;2\r\n3;4", "table(Windows line ends)['x'|'y']{1|2;3|4}"},
        {"id;x;y\nB1;\u22121250;830", "table()['id'|'x'|'y']{'B1'|-1250|830}"},  // a minus sign reads as "-"
        // a table stops at the first row of another width or without a number
        {"id;x;y\nA;1;2\nB;3\nC;5;6", "table()['id'|'x'|'y']{'A'|1|2}"},
        {"name;note\nfirst;second", ""},
        // lines without cells end a table; a rule under the header does not
        {"a,b\n1,2\nk = 2", "table()['a'|'b']{1|2}"},
        {"Moran's I\nid,price\n1,8\n2,6\nW = [[0,1],[1,0]]", "table(Moran's I)['id'|'price']{1|8;2|6}"},
        {"id;x;y\n=====\nA;1;2\nB;4;5", "table()['id'|'x'|'y']{'A'|1|2;'B'|4|5}"},
        {"x\ty\n---\t---\n1\t2\n=====\n3\t4", "table()['x'|'y']{1|2;3|4}"},
        {"id;x;y\nA;1;2\n=====\nthanks", "table()['id'|'x'|'y']{'A'|1|2}"},
        {"id;x;y\n;;;\nA;1;2", ""},
        {"id;x;y\n\nA;1;2", ""},
        {"id;x\n=====", ""},
        // rows that sum up the others are kept apart from the data
        {"id;x;y\nA;1;2\nB;4;5\nTotal;5;7", "table()['id'|'x'|'y']{'A'|1|2;'B'|4|5}!{'Total'|5|7}"},
        {"id;x;y\nA;1;2\nB;3;4\nmean;2;3\nMedian:;2;3",
         "table()['id'|'x'|'y']{'A'|1|2;'B'|3|4}!{'mean'|2|3;'Median:'|2|3}"},
        {"X;Y\nA;1\nB;2\nsum;3", "table()['X'|'Y']{'A'|1;'B'|2}!{'sum'|3}"},
        {"site;avg;sum\nA;1;2\nTotals;1;2", "table()['site'|'avg'|'sum']{'A'|1|2}!{'Totals'|1|2}"},  // a header may say them
        // a header row listing the items, rows naming the variables
        {"ward;A;B;C;D\ncount;14;9;22;5", "table()['ward'|'A'|'B'|'C'|'D']{'count'|14|9|22|5}"},
        {"beat\t1\t2\t3\t4\ncount\t40\t38\t45\t12", "table()['beat'|1|2|3|4]{'count'|40|38|45|12}"},
        // rows of numbers on lines of their own: a matrix or a list of edges
        {"Weights, rows A..C:\n0;1;0\n1;0;1\n0;1;0", "rows(Weights, rows A..C){0|1|0;1|0|1;0|1|0}"},
        {"whose rows are\n0 1 1\n1 0 1\n1 1 0", "rows(whose rows are){0|1|1;1|0|1;1|1|0}"},
        {"DEM:\n102.1\t101.4\n101.6\t100.5", "rows(DEM){102.1|101.4;101.6|100.5}"},
        {"links (km):\n0;1;4\n1;2;3", "rows(links (km)){0|1|4;1|2|3}"},
        {"links (node;node;min):\n0;1;4\n1;2;3", "rows(links (node;node;min)){0|1|4;1|2|3}"},
        {"node;node;min\n0;1;4\n1;2;3", "table()['node'|'node'|'min']{0|1|4;1|2|3}"},
        {"0;1;4\n1;2;3\n2;3;5.5 then prose", "rows(){0|1|4;1|2|3}"},
        {"1 2\n3 4 5", ""},  // rows of different widths are no matrix
        // rows after labels that name them: letters and digits, or numbers counted on from 0 or 1
        {"flints:\nF1 12.4 8.1\nF2 13.0 9.6\nF3 11.2 7.4", "rows(flints){12.4|8.1;13|9.6;11.2|7.4}"},
        {"0: 0.0, 0.0\n1: 3.1, 0.4\n2: 6.0, -0.2", "rows(){0|0;3.1|0.4;6|-0.2}"},
        {"1) 2 3\n2) 4 5\n3) 6 7", "rows(){2|3;4|5;6|7}"},
        {"F1 12.4 8.1\nF1 13.0 9.6\nF3 11.2 7.4", ""},  // a label twice names no row
        {"0: 1.5, 2\n2: 3, 4\n3: 5, 6", ""},          // numbers that skip are no count
        {"0: 1, 2\n1: 0, 2\n2: 0, 1", ""},            // each row's neighbours, not its values
        {"F1 12.4 8.1\nF2 13.0 9.6", ""},              // two rows are too few
        // comma rows under a heading of as many cells: the commas split cells
        {"id,x,y\n0,120,340\n1,260,310", "table()['id'|'x'|'y']{0|120|340;1|260|310}"},
        // a named row of numbers
        {"complaints: 18;22;25;6;4;5", "list(complaints){18|22|25|6|4|5}"},
        {"rate: 0.8;1.1;0.9\nmore", "list(rate){0.8|1.1|0.9}"},
        {"population per node 0..5: 2400;1800;3100;900;1500;2700",
         "list(population per node 0..5){2400|1800|3100|900|1500|2700}"},
        {"jobs by node 0..4: 1200;3500;800;2200;600", "list(jobs by node 0..4){1200|3500|800|2200|600}"},
        {"values:\n4;5;6", "list(values){4|5|6}"},
        {"a: 1;2", ""},  // two numbers name no list
        {"x: 1, 2, 3", ""},  // one line: the reader of symbols reads it
        {"x: 1, 2, 3\nthen", "list(x){1|2|3}"},
        {"Edges: 0-1 1.5; 1-2 2.5; 1-3 4. Opportunities: 40, 10, 25, 60, 15.", ""},  // a sentence names no row
        // rows between slashes, anywhere in a sentence
        {"W rows: 0 1 1 / 1 0 1 / 1 1 0\nC please.", "rows(){0|1|1;1|0|1;1|1|0}"},
        {"W (binary), rows: 0,1,1,0 / 1,0,1,0 / 1,1,0,1 / 0,0,1,0",
         "rows(){0|1|1|0;1|0|1|0;1|1|0|1;0|0|1|0}"},
        {"window (north row first) 142, 140, 139 / 141, 138, 136 / 143, 139, 137 in metres",
         "rows(){142|140|139;141|138|136;143|139|137}"},
        {"window: 251.0 249.5 247.8 / 252.3 250.6 248.9 / 253.1 251.4 250.0.\nCheers",
         "rows(){251|249.5|247.8;252.3|250.6|248.9;253.1|251.4|250}"},
        {"scale 1/25000 and 2/3", ""},
        // rows between commas after the word "rows", blanks between the numbers of a row
        {"DEM rows 100 101 102, 103 104 105, 106 107 108 (north first)", "rows(){100|101|102;103|104|105;106|107|108}"},
        {"elevation rows: 52 50, 51 48", "rows(){52|50;51|48}"},
        {"DEM 100 101 102, 103 104 105, 106 107 108", ""},  // without "rows" a list of numbers
        {"rows 100 101 102, 103 104, 106 107 108", ""},     // rows of two widths
        {"rows 1,2 3,4", ""},
        {"adjacency (0/1, symmetric):\n0;1\n1;0", "rows(adjacency (0/1, symmetric)){0|1;1|0}"},
        // sentences cut at commas are no header
        {"Given the values 23, 19, 30 at wards, and the matrix whose rows are\n0 1 1\n1 0 1\n1 1 0",
         "rows(Given the values 23, 19, 30 at wards, and the matrix whose rows are){0|1|1;1|0|1;1|1|0}"},
        {"Plan check: frontage\tground 25.00 m\tmeasured on print 50 mm\nWhat scale?", ""},
        // lines of a name and its value, with or without a unit
        {"pixel pitch\t3.3 \u00b5m\nlens\t35 mm", "pairs(){'pixel pitch'|3.3|'\u00b5m';'lens'|35|'mm'}"},
        {"Set-up:\nflying height\t120 m AGL\npixels across track\t7952",
         "pairs(Set-up){'flying height'|120|'m AGL';'pixels across track'|7952|''}"},
        {"focal length; 35 mm\nno value here", ""},
        {"name;value\nA;1\nB;2", "table()['name'|'value']{'A'|1;'B'|2}"},
        // lines of an item's code and one value: the first line is an item, no header
        {"D0;2.4\nD1;3.1\nD2;3.8", "pairs(){'D0'|2.4|'';'D1'|3.1|'';'D2'|3.8|''}"},
        {"D0;2.4\nD1;3.1", "table()['D0'|2.4]{'D1'|3.1}"},  // two lines: too few to be items
        // an item's name, a colon and its number
        {"City populations:\nLagos: 8048430\nPort Harcourt: 1865000\nKano: 3626068",
         "pairs(City populations){'Lagos'|8048430|'';'Port Harcourt'|1865000|'';'Kano'|3626068|''}"},
        {"Lagos: 8048430 people\nKano: 3626068", ""},  // words after the number
        // tables drawn with bars, a rule line under the header
        {"| pair | T | d_km |\n|---|---|---|\n| 1 | 1250 | 35 |\n| 2 | 430 | 60 |",
         "table()['pair'|'T'|'d_km']{1|1250|35;2|430|60}"},
        {"rank | city | pop\n1 | A | 900\n2 | B | 410", "table()['rank'|'city'|'pop']{1|'A'|900;2|'B'|410}"},
        {"T = [809, 263, 754]\nO = [250, 250, 120]\nD = [120, 80, 250]", ""},  // assignments
        // rows between bars or semicolons, blanks between a row's numbers
        {"window (m): 48.2 47.5 46.9 | 47.8 47.1 46.3 | 47.4 46.6 45.8",
         "rows(){48.2|47.5|46.9;47.8|47.1|46.3;47.4|46.6|45.8}"},
        {"grid 1 2 3; 4 5 6; 7 8 9 thanks", "rows(){1|2|3;4|5|6;7|8|9}"},
        {"52.1 4.3; 52.2 4.4; 52.3 4.5", ""},       // pairs without a heading: points for their reader
        {"1 2 | 3 4", ""},                          // two rows are too few
        {"1 2 3 | 4 5 6; 7 8 9", ""},               // one separator parts the rows
        {"0,041 | 0,052 | 0,060", ""},              // a comma inside a cell is no blank
        // a heading before them parts into as many names as a row has cells
        {"Seen from the tower. Distances (m) and ground elevation (m): 0 2012 | 800 1944 | 1600 1978",
         "table()['Distances (m)'|'ground elevation (m)']{0|2012;800|1944;1600|1978}"},
        {"Perfil desde el castro A (distancia m, cota m): 0 845; 1500 812; 3000 868",
         "table()['distancia m'|'cota m']{0|845;1500|812;3000|868}"},
        {"Profile from my bridge wing outward, distances (m) and ground/sea heights (m): 0 0; 400 0; 900 3.5",
         "table()['distances (m)'|'ground/sea heights (m)']{0|0;400|0;900|3.5}"},
        {"blorpen / quaxe: 1 2 3; 4 5 6; 7 8 9", "rows(){1|2|3;4|5|6;7|8|9}"},  // two names for three cells head nothing
        // rows after labels that count them, whatever the stem
        {"tile, rows from north:\nrow1: 23.4 22.8 22.1\nrow2: 22.9 22.0 21.3",
         "rows(tile, rows from north){23.4|22.8|22.1;22.9|22|21.3}"},
        {"zub0: 1 2 3\nzub1: 4 5 6\nzub2: 7 8 9", "rows(){1|2|3;4|5|6;7|8|9}"},
        {"zub2: 1 2 3\nzub3: 4 5 6", "list(zub2){1|2|3} + list(zub3){4|5|6}"},  // counted from 2: no count
        {"row1: 1 2 3\nrow3: 4 5 6", "list(row1){1|2|3} + list(row3){4|5|6}"},  // a number skipped
        // nothing pasted
        {"lat 40; lon -100; h 50", ""},
        {"What is the spatial lag of y = [1, 2, 3]?", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(blocks_text(c.text), c.blocks) << c.text;
}

TEST(PastedRows, NumbersCountingTheLinesOfAList) {
    struct Case {
        const char* text;
        std::vector<std::size_t> tokens;
    };
    const Case cases[] = {
        {"Corners:\n1. 51.4 N, 1.8 W\n2. 51.5 N, 1.7 W\n3. 51.6 N, 1.9 W", {2, 3, 9, 10, 16, 17}},
        {"0) a b\n1) c d\n2) e f", {0, 1, 4, 5, 8, 9}},
        {"1. a b\n2. c d", {}},            // two lines are no list
        {"1. a b\n3. c d\n4. e f", {}},   // numbers that skip count nothing
        {"5. a b\n6. c d\n7. e f", {}},   // nor do they start past 1
        {"1.5 a b\n2.5 c d\n3.5 e f", {}},  // decimals
    };
    for (const Case& c : cases) {
        const std::vector<Token> tokens = tokenize_text(c.text);
        EXPECT_EQ(line_number_tokens(c.text, tokens), c.tokens) << c.text;
    }
}

TEST(PastedRows, TokensOfBlocksAndTheirLabels) {
    const std::string text = "D8 flow for this 3 x 2 DEM, rows 1..3:\n1;2\n3;4\n5;6\nthanks";
    const std::vector<Token> tokens = tokenize_text(text);
    const std::vector<PastedBlock> blocks = read_pasted_blocks(text, tokens);
    ASSERT_EQ(blocks.size(), 1u);
    const PastedBlock& b = blocks[0];
    EXPECT_EQ(tokens[b.token_begin].text, "1");
    EXPECT_EQ(tokens[b.token_end].text, "thanks");
    std::string labels;
    for (std::size_t k : block_label_tokens(tokens, b)) labels += tokens[k].text + " ";
    EXPECT_EQ(labels, "rows 1 . .3 3 x 2 ");

    const std::string named = "counts: 3;4;5";
    const std::vector<Token> named_tokens = tokenize_text(named);
    const std::vector<PastedBlock> list = read_pasted_blocks(named, named_tokens);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(named_tokens[list[0].value_token].text, "3");
    // tokens read line by line that differ from the whole text's leave nothing read
    EXPECT_TRUE(read_pasted_blocks("x;y\n1;2", tokenize_text("x;y 1;2 3")).empty());
}

TEST(PastedRows, RowNamedTables) {
    auto first_block = [](std::string_view text) {
        std::vector<PastedBlock> b = read_pasted_blocks(text, tokenize_text(text));
        return b.empty() ? PastedBlock{} : b[0];
    };
    EXPECT_TRUE(is_row_named_table(first_block("ward;A;B;C;D\ncount;14;9;22;5")));
    EXPECT_TRUE(is_row_named_table(first_block("beat\t1\t2\t3\t4\ncount\t40\t38\t45\t12")));
    EXPECT_FALSE(is_row_named_table(first_block("id;x;y\nPS1;0;0\nPS2;420;150")));
    EXPECT_FALSE(is_row_named_table(first_block("site;lat;lon;h\nA;1;2;3")));  // lower-case names head columns
    EXPECT_FALSE(is_row_named_table(first_block("ward;A;B;C\ncount;1;2;3\nsize;4;5;6\nage;7;8;9")));
}

TEST(PointExclusions, LabelsLeftOut) {
    struct Case {
        const char* text;
        const char* labels;
    };
    const Case cases[] = {
        {"A(0,0), B(3,4), C(5,1) and D(2,6); exclude D", "D"},
        {"mean centre without C of A(0,0), C(5,1)", "C"},
        {"all points except B", "B"},
        {"leaving out D", "D"},
        {"excluding the points B and C", "B C"},
        {"but not A, C and E", "A C E"},
        {"omit point #4", "#4"},
        {"ignoring P2 & P3", "P2 P3"},
        {"without any correction", ""},
        {"exclude the outliers", ""},
        {"A(0,0), B(3,4)", ""},
    };
    for (const Case& c : cases) {
        const std::vector<Token> tokens = tokenize_text(c.text);
        const LeftOutPoints out = left_out_points(tokens, qv::TokenMarks(tokens.size()));
        std::string labels;
        for (const std::string& l : out.labels) labels += (labels.empty() ? "" : " ") + l;
        EXPECT_EQ(labels, c.labels) << c.text;
    }
}

std::string arguments_text(std::string_view text) {
    std::string out;
    for (const CallArgument& a : read_call_arguments(tokenize_text(text))) {
        if (!out.empty()) out += ' ';
        out += a.name + "=";
        switch (a.kind) {
        case ArgumentKind::Number: out += number_text(a.number); break;
        case ArgumentKind::Text: out += "'" + a.text + "'"; break;
        case ArgumentKind::List: out += a.text; break;
        }
    }
    return out;
}

TEST(PastedCalls, ArgumentsOnlyACallWrites) {
    struct Case {
        const char* text;
        const char* arguments;
    };
    const Case cases[] = {
        {"ortho(lat=51.5, lon=-0.13, lat_0=48.0, lon_0=11.0, R=6_371_000.0)", "lat_0=48 lon_0=11 R=6371000"},
        {"pt = (x=1_800_000.0, y=2_300_000.0)", "x=1800000 y=2300000"},
        {"x=-1_200_000", "x=-1200000"},
        {"R=6_37_000", ""},  // groups of three digits only
        {"ellps='GRS80', ellipsoid=\"WGS84\"", "ellps='GRS80' ellipsoid='WGS84'"},
        {"(ellps GRS80, lat_1 29.5, lat_2 45.5, x_0 0)", "ellps='GRS80' lat_1=29.5 lat_2=45.5 x_0=0"},
        {"flow_acc(dem=np.array([[20.5, 19.8], [19.9, 18.7]]), cell=2.0)", "dem=[[20.5, 19.8], [19.9, 18.7]]"},
        {"lat = 45, lon = 7", ""},  // plain values: read by the reader of symbols
        {"k_0: 0.9996", "k_0=0.9996"},
    };
    for (const Case& c : cases) EXPECT_EQ(arguments_text(c.text), c.arguments) << c.text;
}

TEST(PastedCalls, ProjParameters) {
    EXPECT_EQ(proj_parameter_symbol("lat_0"), "lat0");
    EXPECT_EQ(proj_parameter_symbol("x_0"), "FE");
    EXPECT_EQ(proj_parameter_symbol("y_0"), "FN");
    EXPECT_EQ(proj_parameter_symbol("ellps"), "ellipsoid");
    EXPECT_EQ(proj_parameter_symbol("lat0"), "");
    EXPECT_TRUE(uses_proj_parameters(tokenize_text("lcc with lat_1=33, lat_2=45")));
    EXPECT_FALSE(uses_proj_parameters(tokenize_text("lcc with lat_1=33, units=us-ft")));
    EXPECT_FALSE(uses_proj_parameters(tokenize_text("lcc with lat1 = 33")));
}

TEST(PastedCalls, EdgesAsTuples) {
    struct Case {
        const char* text;
        const char* edges;  // "" when not edges
    };
    const Case cases[] = {
        {"[(0, 1), (1, 2), (2, 0)]", "0-1; 1-2; 2-0"},
        {"[(0, 1, 2.0), (1, 2, 1.5)]", "0-1 2.0; 1-2 1.5"},
        {" [ (3,4,7) ] ", "3-4 7"},
        {"[(0, 1.5), (1, 2)]", ""},  // a node is a whole number
        {"[(0, 1, 2, 3)]", ""},
        {"[(0, 1), (1, 2)", ""},
        {"[0, 1, 2]", ""},
        {"[(0, 1), (1, 2)] extra", ""},
    };
    for (const Case& c : cases) {
        std::optional<std::string> got = tuple_edges_text(c.text);
        EXPECT_EQ(got.value_or(""), c.edges) << c.text;
    }
}

TEST(PastedCalls, MatricesWithSemicolons) {
    struct Case {
        const char* text;
        const char* matrix;  // "" when none
    };
    const Case cases[] = {
        {"[0 1 1; 1 0 1; 1 1 0]", "[[0.0,1.0,1.0],[1.0,0.0,1.0],[1.0,1.0,0.0]]"},
        {"[1.5, 2; -3, 4e2]", "[[1.5,2.0],[-3.0,400.0]]"},
        {"[0 1; 1 0 1]", ""},    // rows of other lengths
        {"[0-1 2; 1-2 3]", ""},  // edges
        {"[1 2 3]", ""},
        {"[1; 2]", ""},
    };
    for (const Case& c : cases) {
        std::optional<JsonValue> m = semicolon_matrix(c.text);
        EXPECT_EQ(m ? json_write(*m) : "", c.matrix) << c.text;
    }
}

TEST(PastedPoints, Labels) {
    const std::vector<Token> t = tokenize_text("A(10,10) P1 (2, 3) #4 (1, 2) and (5, 6) WP12 (1, 1)");
    const TokenMarks unused(t.size());
    EXPECT_EQ(point_label_length(t, unused, 0), 1u);  // A
    EXPECT_EQ(point_label_length(t, unused, 2), 1u);  // P1
    EXPECT_EQ(point_label_length(t, unused, 4), 2u);  // # 4
    EXPECT_EQ(point_label_length(t, unused, 7), 0u);  // and
    EXPECT_EQ(point_label_length(t, unused, 9), 1u);  // WP12
    EXPECT_EQ(point_label_length(t, unused, 1), 0u);  // a point is no label
}

TEST(PastedPoints, RunsOfTuples) {
    const std::vector<Token> t = tokenize_text("(0, 0, 52), (50, 0, 55) and (100, 0, 61), (7, 8)");
    const TokenMarks unused(t.size());
    std::optional<TupleRun> run = tuple_run_at(t, unused, 0, 3, 3);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->columns[0], (std::vector<double>{0, 50, 100}));
    EXPECT_EQ(run->columns[2], (std::vector<double>{52, 55, 61}));
    EXPECT_EQ(run->covered.size(), 5u);  // three tuples, a comma and "and"
    EXPECT_FALSE(tuple_run_at(t, unused, 0, 3, 4));
    EXPECT_FALSE(tuple_run_at(t, unused, 0, 2, 1));
    TokenMarks used = unused;
    used[2] = TokenUse::Input;
    EXPECT_FALSE(tuple_run_at(t, used, 0, 3, 3));
}

TEST(ArrowPairs, RunsOfPairs) {
    struct Case {
        const char* text;
        std::vector<double> from, to;  // empty when no run starts at the first token
        const char* from_unit;
        const char* to_unit;
        bool one_unit;
    };
    const Case cases[] = {
        {"0 -> 312\n4000 -> 286\n8000 -> 251", {0, 4000, 8000}, {312, 286, 251}, "", "", true},
        {"0 m -> 120 m elevation, 200 m -> 118; 400 m \u2192 123 and 600 m -> 115", {0, 200, 400, 600},
         {120, 118, 123, 115}, "m", "m", true},
        {"0 km -> 312 m, 4 km -> 286 ft, 8 km -> 251", {0, 4, 8}, {312, 286, 251}, "km", "m", false},
        {"0 -> 312, 4000 -> 286", {}, {}, "", "", true},                 // two pairs are no profile
        {"0 -> 312 -> 286, 1 -> 2, 3 -> 4, 5 -> 6", {}, {}, "", "", true},  // a chain is no pair
        {"0 - 312, 4000 - 286, 8000 - 251", {}, {}, "", "", true},        // a dash is no arrow
        // a colon on the first value joins the pair; one written otherwise ends the run
        {"0: 620, 5000: 595, 10000: 580", {0, 5000, 10000}, {620, 595, 580}, "", "", true},
        {"0: 620, 5000: 595, 10000: 580, 15000 -> 562", {}, {}, "", "", true},
        {"10:30, 11:45, 12:15", {}, {}, "", "", true},  // times
        {"0: 620: 5, 5000: 595, 10000: 580", {}, {}, "", "", true},
        // a colon with blanks around it, one pair a line
        {"0 : 182\n1500 : 171\n3000 : 160", {0, 1500, 3000}, {182, 171, 160}, "", "", true},
        {"0 : 182\n1500: 171\n3000 : 160", {}, {}, "", "", true},  // written two ways
        {"0 : 182 : 5, 1500 : 171, 3000 : 160", {}, {}, "", "", true},
        {"0/1342, 4000/1210, 8000/1185", {}, {}, "", "", true},  // which half is which, a heading says
    };
    for (const Case& c : cases) {
        const std::vector<Token> t = tokenize_text(c.text);
        const std::optional<ArrowPairs> run = arrow_pairs_at(t, qv::TokenMarks(t.size()), 0, 3);
        ASSERT_EQ(run.has_value(), !c.from.empty()) << c.text;
        if (!run) continue;
        EXPECT_EQ(run->from.values, c.from) << c.text;
        EXPECT_EQ(run->to.values, c.to) << c.text;
        EXPECT_EQ(run->from.unit ? run->from.unit->unit_text : "", c.from_unit) << c.text;
        EXPECT_EQ(run->to.unit ? run->to.unit->unit_text : "", c.to_unit) << c.text;
        EXPECT_EQ(run->one_unit, c.one_unit) << c.text;
    }
    // the value after an arrow starts no run
    const std::vector<Token> t = tokenize_text("0 -> 312, 1 -> 2, 3 -> 4");
    EXPECT_FALSE(arrow_pairs_at(t, qv::TokenMarks(t.size()), 3, 2));
}

TEST(PastedEdges, EdgesInRunningText) {
    struct Case {
        const char* text;
        const char* edges;  // "" when none is read at the first token
    };
    const Case cases[] = {
        {"0-1 (10 km), 1-2 (15 km), 2-3 (12 km) and 3-0 (20 km)", "0-1 10; 1-2 15; 2-3 12; 3-0 20"},
        {"0\u20131 1.5 km, 1\u20132 0.8 km, 1\u20133 2.4 km", "0-1 1.5; 1-2 0.8; 1-3 2.4"},
        {"0-1 (4), 1-2 (6)", "0-1 4; 1-2 6"},
        {"0\u20131\u20132\u20133\u20134 in straight bits", "0-1; 1-2; 2-3; 3-4"},
        {"0-1-2", "0-1; 1-2"},
        {"0-1 (10 km), 1-2 (15 mi)", ""},  // one unit for every length
        {"0-1 (10 km)", ""},               // one edge is no network
        {"0-1 2, 1-2 3", ""},              // read by the reader of stated lists
        {"0-1-2 3", ""},
        {"0.5-1 (2 km), 1-2 (3 km)", ""},  // nodes are whole numbers
        {"2024-06-07", ""},                // a date is no path
    };
    for (const Case& c : cases) {
        const std::vector<Token> t = tokenize_text(c.text);
        std::optional<WrittenEdges> got = written_edges_at(t, qv::TokenMarks(t.size()), 0);
        EXPECT_EQ(got ? got->text : "", c.edges) << c.text;
    }
}

TEST(PastedEdges, EdgesWithAColonOrAsAListOfRows) {
    struct Case {
        const char* text;
        const char* edges;  // "" when none is read at the first token
        const char* unit;
    };
    const Case plain[] = {
        {"0\u20131: 3, 1\u20132: 2, 2\u20133: 4", "0-1 3; 1-2 2; 2-3 4", ""},
        {"0-1: 3, 1-2 2", "0-1 3; 1-2 2", ""},
        {"0-4: 1200, 800, 2500", "", ""},  // a range naming a list's nodes is no edge
        {"0->1 5, 1\u21922 3, 2 -> 3 4", "0-1 5; 1-2 3; 2-3 4", ""},
        {"0- > 1 5, 1->2 3", "", ""},  // an arrow is written whole
    };
    for (const Case& c : plain) {
        const std::vector<Token> t = tokenize_text(c.text);
        std::optional<WrittenEdges> got = plain_edges_at(t, qv::TokenMarks(t.size()), 0);
        EXPECT_EQ(got ? got->text : "", c.edges) << c.text;
    }
    const Case listed[] = {
        {"[[0, 1, 1.2], [1, 2, 0.9], [2, 3, 1.6]] (km)", "0-1 1.2; 1-2 0.9; 2-3 1.6", "km"},
        {"[[0, 1, 8], [1, 2, 12]] in minutes", "0-1 8; 1-2 12", "min"},
        {"[[0, 1], [1, 2], [2, 0]]", "0-1; 1-2; 2-0", ""},
        {"[[0, 1, 2.5]]", "", ""},                  // one edge is no network
        {"[[0, 1, 2.5], [1, 2]]", "", ""},          // every row as wide as the first
        {"[[0.5, 1, 2], [1, 2, 3]]", "", ""},       // nodes are whole numbers
        {"[[0, 1, -2], [1, 2, 3]]", "", ""},        // no negative length
        {"[[0, 0, 52], [50, 0, 55], [9, 9]]", "", ""},
        {"[1, 2, 3]", "", ""},
    };
    for (const Case& c : listed) {
        const std::vector<Token> t = tokenize_text(c.text);
        std::optional<WrittenEdges> got = listed_edges_at(t, qv::TokenMarks(t.size()), 0);
        EXPECT_EQ(got ? got->text : "", c.edges) << c.text;
        EXPECT_EQ(got ? got->unit : "", c.unit) << c.text;
    }
    // the unit named by a list of labels before the rows
    const std::vector<Token> t = tokenize_text("[from, to, km]: [[0, 1, 1.2], [1, 2, 0.9]]");
    std::optional<WrittenEdges> got = listed_edges_at(t, qv::TokenMarks(t.size()), 2);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->unit, "km");
    EXPECT_EQ(got->covered.size(), 3u);
}

}  // namespace
}  // namespace qv
