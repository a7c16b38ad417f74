#include "fuzz/harness/reader_dictionary.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "fuzz/harness/mutator.hpp"
#include "fuzz/harness/seed_sources.hpp"
#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/notation/role_words.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv_fuzz {

namespace {

class Entries {
public:
    // The phrase with a blank before it, so that an insertion stands apart
    // from the word it lands after; its words too, when it has several.
    void phrase(std::string_view text) {
        const std::string lower = lowered(text);
        if (lower.find_first_not_of(' ') == std::string::npos) return;
        add(" " + lower);
        std::size_t start = 0;
        while (start < lower.size()) {
            std::size_t end = lower.find_first_of(" ,;()/", start);
            if (end == std::string::npos) end = lower.size();
            if (end - start >= 2 && end - start < lower.size()) add(" " + lower.substr(start, end - start));
            start = end + 1;
        }
    }
    // As written: symbols, units and notations keep their case.
    void exact(std::string text) { add(std::move(text)); }

    std::vector<std::string> sorted() const { return {entries_.begin(), entries_.end()}; }

private:
    static std::string lowered(std::string_view text) {
        std::string s(text);
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    void add(std::string text) {
        if (!text.empty() && text.size() <= kMaxDictionaryEntry) entries_.insert(std::move(text));
    }
    std::set<std::string> entries_;
};

void add_pack(Entries& e, const qv::ModelPack& pack) {
    for (const qv::Procedure& p : pack.procedures) {
        e.phrase(p.name);
        e.phrase(p.method);
        for (const std::string& k : p.keywords) e.phrase(k);
        for (const qv::ProcedureInput& in : p.inputs) {
            e.phrase(in.meaning);
            for (const std::string& w : in.words) e.phrase(w);
            for (const std::string& c : in.choices) e.exact(" " + c);
            e.exact(in.symbol + " = ");
        }
        for (const qv::ProcedureOutput& out : p.outputs) {
            e.phrase(out.meaning);
            for (const std::string& w : out.words) e.phrase(w);
            e.phrase("only the " + out.meaning);
        }
    }
    for (const qv::Relation& r : pack.relations) {
        e.phrase(r.name);
        for (const qv::RelationSymbol& s : r.symbols) e.phrase(s.desc);
    }
    for (const auto& [name, kind] : pack.kinds) {
        e.phrase(name);
        if (kind.unit != "1") e.exact(" " + kind.unit);
    }
}

// The field's names: methods, projections, ellipsoids, datums, statistics,
// words that leave out, doubt or repeat, and units written in words.
void add_field_names(Entries& e) {
    for (const qv::FieldName& f : qv::field_names()) {
        for (std::string_view spelling : qv::field_parts(f.names, '|')) e.phrase(spelling);
        e.phrase(f.writes);
        if (!f.proj.empty()) e.exact(std::string(" +proj=").append(f.proj));
        if (!f.unit.empty()) e.exact(std::string(" ").append(f.unit));
    }
}

// The words of a table among the string literals of its source file, kept
// only when the reader's own look-up knows them.
template <class Known>
std::vector<std::string> table_words(const char* file, Known known) {
    std::vector<std::string> words;
    for (std::string& w : string_literals(file_text(source_root() / file))) {
        if (!w.empty() && w.size() <= kMaxDictionaryEntry && known(w)) words.push_back(std::move(w));
    }
    return words;
}

// Labels of items: letters, numbered ids, and names made by a seeded
// generator; each in the forms items are named by, and after every role word.
void add_labels(Entries& e) {
    std::vector<std::string> labels = {"A", "B", "C", "D", "T1", "P2", "3"};
    Random random(75);
    const char* syllables[] = {"zor", "bla", "qui", "mby", "fle", "tan", "vor", "ek", "lu", "dra"};
    for (int i = 0; i < 6; ++i) {
        std::string name;
        for (std::size_t n = 2 + random.below(2); n > 0; --n) name += syllables[random.below(std::size(syllables))];
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        labels.push_back(name);
    }
    for (const std::string& l : labels) {
        for (const char* form : {"%s: ", "%s is ", "%s has ", " (%s)", " point %s at ", " %s, ", "%s="}) {
            char text[kMaxDictionaryEntry + 1];
            std::snprintf(text, sizeof text, form, l.c_str());
            e.exact(text);
        }
    }
    const std::vector<std::string> roles = table_words("qv-engine/src/ask/notation/role_words.cpp", [](const std::string& w) {
        for (qv::RoleSort sort : {qv::RoleSort::Point, qv::RoleSort::Looking, qv::RoleSort::Holder, qv::RoleSort::Place}) {
            if (qv::role_of_word(w, sort)) return true;
        }
        return false;
    });
    for (const std::string& w : roles) {
        e.phrase(w);
        e.exact(" " + w + " " + labels[random.below(4)]);
    }
    for (const qv::FieldName& f : qv::field_names()) {
        if (!qv::is_meaning_word(f)) continue;
        for (std::string_view spelling : qv::field_parts(f.names, '|')) {
            e.exact(" " + std::string(spelling) + " " + labels[random.below(labels.size())]);
        }
    }
}

// The unit table's symbols after a number's blank, and the prefixed
// lengths (km, mm, cm) that questions write most.
void add_unit_symbols(Entries& e) {
    const qv::UnitEntry* metre = qv::unit_symbol("m");
    for (const std::string& s : table_words("qv-engine/src/units/unit_table.cpp",
                                            [](const std::string& w) { return qv::unit_symbol(w) != nullptr; })) {
        e.exact(" " + s);
        const qv::UnitEntry* u = qv::unit_symbol(s);
        if (metre && u->prefixable && u->dim == metre->dim) {
            for (const char* prefix : {"k", "m", "c", "\xC2\xB5"}) e.exact(" " + std::string(prefix) + s);
        }
    }
    for (const char* special : {"\xC2\xB0", "deg", "rev", "degC", "\xC2\xB0" "C"}) e.exact(special);
}

// Numbers in the notations the reader reads: decimal points and commas,
// groups of three by comma, dot, blank and narrow blanks, exponents, the
// minus sign, degrees with minutes and seconds and a hemisphere, scales,
// shares and ranges.
void add_number_notations(Entries& e) {
    const char* groups[] = {",", ".", " ", "\xE2\x80\x89", "\xE2\x80\xAF", "'"};
    for (const char* g : groups) {
        e.exact(std::string("25") + g + "000");
        e.exact(std::string("8") + g + "900" + g + "000");
        e.exact(std::string("1:25") + g + "000");
        e.exact(std::string("1 : 250") + g + "000");
    }
    for (const char* n : {"0.5", "12.5", "45", "-33.87", "151.21", "1e-3", "2.5E+05", "0", "-0", "4,5", "1/2"}) {
        e.exact(n);
        e.exact(std::string(" ") + n + " ");
    }
    e.exact("\xE2\x88\x92" "33.87");
    e.exact("+45");
    e.exact("1:250k");
    e.exact("1/25000");
    const char* marks[][3] = {{"\xC2\xB0", "'", "\""}, {"\xC2\xB0", "\xE2\x80\xB2", "\xE2\x80\xB3"}, {"d", "m", "s"}};
    for (const auto& m : marks) {
        for (const char* hemisphere : {"N", "S", "E", "W", ""}) {
            e.exact(std::string("52") + m[0] + "42" + m[1] + "07" + m[2] + hemisphere);
            e.exact(std::string("7") + m[0] + " 15" + m[1] + " " + hemisphere);
        }
    }
    for (const char* hemisphere : {" N", " S", " E", " W", "\xC2\xB0N", "\xC2\xB0W"}) e.exact(std::string("45.5") + hemisphere);
    for (const char* share : {"12%", "12 %", "12 percent", "10-20", "10\xE2\x80\x93" "20", "10 to 20", "3 of 40", " of "}) e.exact(share);
}

}  // namespace

std::vector<std::string> reader_dictionary(const qv::ModelPack& pack) {
    Entries e;
    add_pack(e, pack);
    add_field_names(e);
    add_labels(e);
    add_unit_symbols(e);
    add_number_notations(e);
    return e.sorted();
}

std::string dictionary_line(std::string_view entry) {
    std::string line = "\"";
    for (const char c : entry) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            line += '\\';
            line += c;
        } else if (u >= 0x20 && u < 0x7f) {
            line += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            line += hex;
        }
    }
    return line + "\"";
}

}  // namespace qv_fuzz
