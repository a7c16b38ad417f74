/*
 * Gathers seed texts for the fuzz targets by reading JSON, C++ and Markdown files when called, and
 * by combining pasted-data fragments held here. Tree paths start at source_root(), and contents
 * pass through file_text() before a parser or scanner picks out the wanted strings. A missing file
 * or directory yields fewer seeds rather than an error, so callers cannot tell an absent source
 * from an empty one. Nothing is cached between calls.
 */
#include "fuzz/harness/seed_sources.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "qv-engine/src/text/json.hpp"

namespace qv_fuzz {

namespace fs = std::filesystem;

// A variable set to an empty string still counts as set: the root is then an empty path, and the
// paths built on it are relative to the working directory.
fs::path source_root() {
    if (const char* root = std::getenv("QV_SOURCE_DIR")) return root;
    return QV_FUZZ_SOURCE_ROOT;
}

std::string file_text(const fs::path& path) {
    // Binary mode keeps the bytes as stored, with no line-end translation on Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {

// Walks the tree depth first, so texts come out in document order. For {"q": "a", "checks": [{"q":
// "b"}]} it gives "a", and "b" as well when with_checks is set. The "checks" key is skipped at
// whatever depth it appears.
void collect_q(const qv::JsonValue& v, bool with_checks, std::vector<std::string>& out) {
    if (v.kind == qv::JsonKind::Object) {
        for (const qv::JsonMember& m : v.members) {
            if (m.key == "q" && m.value.kind == qv::JsonKind::String) out.push_back(m.value.text);
            else if (m.key != "checks" || with_checks) collect_q(m.value, with_checks, out);
        }
    } else if (v.kind == qv::JsonKind::Array) {
        for (const qv::JsonValue& item : v.items) collect_q(item, with_checks, out);
    }
}

std::vector<fs::path> sorted_files(const fs::path& dir, std::string_view prefix, std::string_view ending) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a directory that cannot be opened gives an empty loop; without it the
    // constructor would throw.
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        // The length test comes first because the subtraction would wrap for a name shorter than
        // the ending, and compare would throw. An empty prefix matches any name.
        if (name.rfind(prefix, 0) == 0 && name.size() >= ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
            files.push_back(e.path());
        }
    }
    // Directory order is unspecified. Sorting keeps the seed order stable, which matters to
    // callers that take a share of the seeds by index.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::string> documented_questions(bool with_checks) {
    std::vector<std::string> out;
    for (const fs::path& file : sorted_files(source_root() / "data" / "pack", "forms_", ".json")) {
        qv::JsonParseResult parsed = qv::json_parse(file_text(file));
        // A pack file that does not parse is passed over, and the others still count.
        if (!parsed.error) collect_q(parsed.value, with_checks, out);
    }
    return out;
}

std::vector<std::string> reading_questions() {
    std::vector<fs::path> dirs;
    // The environment's directory goes first because the search below ends at the first directory
    // holding a .jsonl file.
    if (const char* dir = std::getenv("QV_FUZZ_READING")) dirs.emplace_back(dir);
    dirs.push_back(source_root() / ".." / "shared" / "reading");
    dirs.push_back(source_root() / ".." / ".." / "shared" / "reading");
    std::vector<std::string> out;
    for (const fs::path& dir : dirs) {
        std::vector<fs::path> files = sorted_files(dir, "", ".jsonl");
        if (files.empty()) continue;
        for (const fs::path& file : files) {
            std::istringstream lines(file_text(file));
            // Each line is a JSON document of its own, so a broken line loses only itself.
            for (std::string line; std::getline(lines, line);) {
                qv::JsonParseResult parsed = qv::json_parse(line);
                if (parsed.error) continue;
                const qv::JsonValue* ask = qv::json_get(parsed.value, "ask");
                if (ask && ask->kind == qv::JsonKind::String) out.push_back(ask->text);
            }
        }
        // Directories are alternatives, not added together: this one ends the search even if its
        // files gave no question.
        break;
    }
    return out;
}

// Scans from quote to quote without tokenizing, so the path of a quoted #include comes out as a
// text too. At the top of the loop, i is where the search for the next opening quote begins.
std::vector<std::string> string_literals(const std::string& cpp) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while ((i = cpp.find('"', i)) != std::string::npos) {
        // A character literal '"' is no string.
        if (i > 0 && cpp[i - 1] == '\'' && i + 1 < cpp.size() && cpp[i + 1] == '\'') {
            i += 2;
            continue;
        }
        if (i > 0 && cpp[i - 1] == 'R') {  // R"delim( ... )delim"
            const std::size_t open = cpp.find('(', i);
            if (open == std::string::npos) break;
            // The closing mark is rebuilt from the delimiter: for R"x(a)x" the text between quote
            // and parenthesis is x, so the scan looks for )x" and takes a.
            const std::string close = ")" + cpp.substr(i + 1, open - i - 1) + "\"";
            const std::size_t end = cpp.find(close, open);
            if (end == std::string::npos) break;
            out.push_back(cpp.substr(open + 1, end - open - 1));
            // Jumping past the closing mark keeps quotes inside the raw text from being read as
            // literals of their own.
            i = end + close.size();
            continue;
        }
        std::string text;
        std::size_t j = i + 1;
        // A newline ends the text as a quote does, so an unpaired quote cannot swallow the
        // following lines.
        for (; j < cpp.size() && cpp[j] != '"' && cpp[j] != '\n'; ++j) {
            // A backslash that is the file's last character is kept as it is, since there is
            // nothing after it to read.
            if (cpp[j] != '\\' || j + 1 >= cpp.size()) {
                text += cpp[j];
                continue;
            }
            const char e = cpp[++j];
            switch (e) {
                case 'n': text += '\n'; break;
                case 't': text += '\t'; break;
                case 'r': text += '\r'; break;
                case '0': text += '\0'; break;
                case 'x': {
                    std::size_t k = j + 1;
                    unsigned value = 0;
                    // Takes at most two digits, so the value stays within 255. For \x41 it reads
                    // 4, then 1, giving 4 * 16 + 1 = 65.
                    while (k < cpp.size() && k < j + 3 && std::isxdigit(static_cast<unsigned char>(cpp[k]))) {
                        value = value * 16 + static_cast<unsigned>(std::stoi(std::string(1, cpp[k]), nullptr, 16));
                        ++k;
                    }
                    text += static_cast<char>(value);
                    // Rests on the last digit used, because the loop's ++j makes the final step.
                    j = k - 1;
                    break;
                }
                default: text += e; break;
            }
        }
        out.push_back(std::move(text));
        // May lie one past the end of the text; find then returns npos and the loop ends.
        i = j + 1;
    }
    return out;
}

std::vector<std::string> desktop_test_literals(const std::vector<std::string>& files) {
    std::vector<std::string> out;
    for (const std::string& name : files) {
        std::vector<std::string> found = string_literals(file_text(source_root() / "desktop" / "tests" / name));
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

std::vector<std::string> markdown_snippets(const fs::path& path) {
    std::vector<std::string> out;
    std::istringstream lines(file_text(path));
    bool fenced = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("```", 0) == 0) {
            // The fence lines themselves are dropped. A fence left open makes the rest of the file
            // count as fenced.
            fenced = !fenced;
            continue;
        }
        if (fenced) {
            out.push_back(line);
            continue;
        }
        // Backticks pair up from left to right within one line: `a` or `b` gives a and b, and a
        // last one without a partner is ignored.
        for (std::size_t at = line.find('`'); at != std::string::npos;) {
            const std::size_t end = line.find('`', at + 1);
            if (end == std::string::npos) break;
            out.push_back(line.substr(at + 1, end - at - 1));
            at = line.find('`', end + 1);
        }
    }
    return out;
}

std::vector<std::string> pasted_data_questions() {
    const char* leads[] = {
        "Mean centre and standard distance:",
        "Moran's I",
        "Global Moran's I of these values with binary contiguity weights:",
        "Nearest neighbour index of these points in a 100 by 100 study area:",
        "Shortest path from A to D over this network:",
        "Standard deviational ellipse of:",
        "Polygon area of the vertices",
        "Ordinary kriging at (2, 2) with a spherical variogram, nugget 0, sill 1, range 10:",
        "Getis-Ord General G for",
        "Weighted mean centre of these sites (weights in the last column)",
    };
    const char* bodies[] = {
        "id,x,y\nA,1,2\nB,4,5\nC,7,1",
        "id;x;y\n=====\nA;1;2\nB;4;5\nC;7;1",
        "a,b\n1,2\nk = 2",
        "id\tx\ty\tvalue\nT1\t0\t0\t5\nT2\t1\t0\t7\nT3\t0\t1\t3",
        "id,price\n1,8\n2,6\nW = [[0,1],[1,0]]",
        "id;x (m);y (km)\nA;100;0.2\nB;300;0.4\nC;500;0.1",
        "id;x;y\nA;1;2\nB;4;5\nTotal;5;7",
        "x,y\n1,2\n\n3,4\n\n5,6\nmean,3,4",
        ",,\n;;\n\t\t\n",
        "x y\n0 0\n3 0\n3 4\n0 4",
        "W =\n0 1 0\n1 0 1\n0 1 0",
        "contiguity (1 = shares a border), rows T1..T5:\n0 1 0 0 1\n1 0 1 0 0\n0 1 0 1 0\n0 0 1 0 1\n1 0 0 1 0",
        "A-B 3\nB-C 4\nC-D 2\nA-D 10",
        "A B 3\nB C\nC D 2 5\n\nD A",
        "from,to,cost\nA,B,3\nB,C,4\n----\nC,D,2",
        "0 1 / 1 0",
        "[[0,1,1],[1,0,1],[1,1,0]]",
        "x,y,z\n1,2\n3,4,5,6\n,,\n7,,9",
        "id|x|y\n--|--|--\nA|1|2\nB|3|4",
        "\n\n\n",
        // object literals, records with a value, pairs whose order a comment or the ranges say
        "{\"vertices\": [{\"lat\": 0, \"lng\": 0}, {\"lat\": 0, \"lng\": 1}, {\"lat\": 1, \"lng\": 1}]}",
        "{start: {lat: 35.6, lng: 139.7}, 'bearing': 245, distance_m: 12500, alt: 3}",
        "[{x: 1, y: 2, value: 3}, {x: 4, y: 6, value: 1}, {x: 5, y: 1, val: 2}]",
        "x_km;y_km;value\n1,5;2;3\n4;6,25;1\n5;1;2",
        "pts = [(2.35, 48.85), (2.37, 48.85), (2.37, 48.87)]  # lon, lat",
        "(-122.4, 37.7), (-122.3, 37.7), (37.8, -122.3)",
    };
    std::vector<std::string> out;
    // Runs on across the leads instead of restarting. With 26 bodies, the first body has n = 0,
    // 26, 52 under the first three leads, with remainders 0, 2, 1, so it gets the space once and
    // the line break twice. A body count divisible by 3 would give each body the same joint under
    // every lead.
    std::size_t n = 0;
    for (const char* lead : leads) {
        for (const char* body : bodies) {
            // Each body after its lead, and every third one with the lead's
            // line break dropped.
            out.push_back(std::string(lead) + (n++ % 3 == 0 ? " " : "\n") + body);
        }
    }
    return out;
}

}  // namespace qv_fuzz
