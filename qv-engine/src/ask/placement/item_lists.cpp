#include "qv-engine/src/ask/placement/item_lists.hpp"

#include <algorithm>
#include <cmath>

#include "qv-engine/src/ask/notation/point_exclusions.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/labelled_values.hpp"
#include "qv-engine/src/ask/placement/leftover_numbers.hpp"
#include "qv-engine/src/ask/placement/pasted_placement.hpp"
#include "qv-engine/src/ask/placement/stated_lists.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/text/message_text.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

constexpr std::size_t kMinItems = 3;
constexpr std::size_t kMaxItems = 2000;
constexpr std::size_t kMaxWidth = 3;

enum class LabelForm : unsigned char { None, Number, Code, Letter, Name };
enum class BodyForm : unsigned char { Tuple, SemicolonTuple, Bare };

// How the first item of a list is written; every later item is written so.
struct ItemForm {
    std::string noun;  // a word in small letters said before every label ("point A at ...")
    LabelForm label = LabelForm::None;
    std::string prefix;      // the letters of a code label ("T" of "T1")
    std::string label_mark;  // ":" or ")" after the label, or none
    BodyForm body = BodyForm::Tuple;
    std::string inner;       // the mark between a bare item's numbers: ",", "/" or " "
    std::size_t width = 0;
    bool valued = false;     // a number after each tuple
    std::string value_unit;  // the unit written after the values, where one is
    std::string value_noun;  // what the values count, said after each ("48 patients")
};

struct Item {
    std::string label;
    std::vector<double> numbers;
    std::optional<double> value;
    std::string value_unit;
    std::size_t end = 0;
};

bool free_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    return k < tokens.size() && !used[k];
}

bool number_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    return free_at(tokens, used, k) && tokens[k].kind == TokenKind::Number && std::isfinite(tokens[k].value);
}

bool text_at(const std::vector<Token>& tokens, std::size_t k, std::string_view text) {
    return k < tokens.size() && tokens[k].text == text;
}

// The label of an item at k in the given form (or, with `form` None, any
// form), and the tokens it spans with its mark.
struct LabelRead {
    LabelForm form = LabelForm::None;
    std::string text;
    std::string prefix;
    std::string mark;
    std::size_t length = 0;  // the label and its mark
};

std::optional<LabelRead> label_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    if (!free_at(tokens, used, k)) return std::nullopt;
    // "1: 0.0, 0.0", "3) 8.8, 1.9": a whole number labels its item only with its mark
    if (is_digits_number(tokens[k]) && (text_at(tokens, k + 1, ":") || text_at(tokens, k + 1, ")")) &&
        free_at(tokens, used, k + 1)) {
        return LabelRead{LabelForm::Number, tokens[k].text, {}, tokens[k + 1].text, 2};
    }
    const std::optional<ItemLabel> label = item_label_at(tokens, used, k, true);
    if (!label) return std::nullopt;
    LabelRead read{label->code ? LabelForm::Code : label->text.size() == 1 ? LabelForm::Letter : LabelForm::Name,
                   label->text, label->prefix, {}, label->length};
    // "T1: (105, 212)", "Harl at (2.0, 3.5)"
    if (free_at(tokens, used, k + label->length) &&
        (tokens[k + label->length].text == ":" || tokens[k + label->length].lower == "at")) {
        read.mark = tokens[k + label->length].lower;
        ++read.length;
    }
    // a name labels an item with its colon, "Alpine: (2, 3)", or right
    // before a tuple, "Crete Lane (3.0, 5.0)"
    const std::size_t body = k + read.length;
    const bool tuple_next = body < tokens.size() && tokens[body].kind == TokenKind::List;
    if (read.form == LabelForm::Name && read.mark.empty() && !tuple_next) return std::nullopt;
    return read;
}

// The numbers of a tuple token, "(3, 4)", "[0, 0]", "(1, 2, 3)": two or three.
std::optional<std::vector<double>> tuple_numbers(const Token& t) {
    if (t.kind != TokenKind::List || t.text.size() < 2) return std::nullopt;
    const char open = t.text.front(), close = t.text.back();
    if (!((open == '(' && close == ')') || (open == '[' && close == ']'))) return std::nullopt;
    const std::vector<Token> inner = tokenize_text(std::string_view(t.text).substr(1, t.text.size() - 2));
    std::vector<double> numbers;
    for (std::size_t k = 0; k < inner.size(); ++k) {
        if (k % 2 == 1) {
            if (inner[k].text != ",") return std::nullopt;
            continue;
        }
        if (inner[k].kind != TokenKind::Number || !std::isfinite(inner[k].value)) return std::nullopt;
        numbers.push_back(inner[k].value);
    }
    if (inner.size() % 2 == 0 || numbers.size() < 2 || numbers.size() > kMaxWidth) return std::nullopt;
    return numbers;
}

// "(0; 0)": a tuple whose numbers are parted by semicolons, as a writer whose
// comma is the decimal mark writes it. Its numbers and the position after it.
std::optional<std::pair<std::vector<double>, std::size_t>> semicolon_tuple(const std::vector<Token>& tokens,
                                                                           const TokenMarks& used, std::size_t k) {
    if (!text_at(tokens, k, "(") || !free_at(tokens, used, k)) return std::nullopt;
    std::vector<double> numbers;
    std::size_t j = k + 1;
    for (;;) {
        if (!number_at(tokens, used, j)) return std::nullopt;
        numbers.push_back(tokens[j].value);
        ++j;
        if (text_at(tokens, j, ")")) break;
        if (!text_at(tokens, j, ";") || numbers.size() == kMaxWidth) return std::nullopt;
        ++j;
    }
    if (numbers.size() < 2) return std::nullopt;
    return std::make_pair(std::move(numbers), j + 1);
}

// The mark between two numbers of a bare item at k (the first number at k):
// "," as written, "/" written tight ("12.4/8.1"), " " for a blank alone.
std::optional<std::string> inner_mark(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    if (number_at(tokens, used, k + 1) && tokens[k + 1].space_before) return std::string(" ");
    if (!free_at(tokens, used, k + 1) || !number_at(tokens, used, k + 2)) return std::nullopt;
    if (tokens[k + 1].text == ",") return std::string(",");
    if (tokens[k + 1].text == "/" && !tokens[k + 1].space_before && !tokens[k + 2].space_before) return std::string("/");
    return std::nullopt;
}

// A whole number with ":" or ")" on it labels the next item: "2: 3.1, 2.6".
bool labels_next(const std::vector<Token>& tokens, std::size_t k) {
    return is_digits_number(tokens[k]) && (text_at(tokens, k + 1, ":") || text_at(tokens, k + 1, ")"));
}

// The numbers of a bare item from k, parted by `mark`, as many as `width`
// (or, with width 0, as many as follow, three at most).
std::optional<std::pair<std::vector<double>, std::size_t>> bare_numbers(const std::vector<Token>& tokens,
                                                                        const TokenMarks& used, std::size_t k,
                                                                        const std::string& mark, std::size_t width) {
    if (!number_at(tokens, used, k)) return std::nullopt;
    std::vector<double> numbers{tokens[k].value};
    std::size_t j = k + 1;
    while (numbers.size() < (width ? width : kMaxWidth)) {
        const std::optional<std::string> m = inner_mark(tokens, used, j - 1);
        if (!m || *m != mark) break;
        j += mark == " " ? 0 : 1;
        if (labels_next(tokens, j)) break;
        numbers.push_back(tokens[j].value);
        ++j;
    }
    if (numbers.size() < 2 || (width && numbers.size() != width)) return std::nullopt;
    // a number written on with the same mark: the item is longer than the list's
    if (width && inner_mark(tokens, used, j - 1) == mark) return std::nullopt;
    return std::make_pair(std::move(numbers), j);
}

// The value after a tuple, "(0,0) 1.2 g/t", "(0.0, 0.0) 42%", "(2, 3.5) 48
// patients", and its unit or what it counts as written; the position after them.
std::optional<std::pair<double, std::size_t>> value_after(const std::vector<Token>& tokens, const TokenMarks& used,
                                                          std::size_t k, std::string& unit, std::string& noun) {
    unit.clear();
    noun.clear();
    if (!number_at(tokens, used, k) || !tokens[k].space_before || labels_next(tokens, k)) return std::nullopt;
    std::size_t end = k + 1;
    if (std::optional<UnitReading> u = read_unit_tokens(tokens, k)) {
        for (std::size_t j = k + 1; j <= k + u->token_count; ++j) {
            if (!free_at(tokens, used, j)) return std::nullopt;
        }
        unit = u->unit_text;
        end = k + 1 + u->token_count;
    } else if (free_at(tokens, used, end) && counted_word(tokens[end], 4)) {
        noun = tokens[end].lower;
        ++end;
    }
    return std::make_pair(tokens[k].value, end);
}

// One item at k written in `form`; with a form not yet settled (width 0),
// the item settles it.
// With `relaxed`, an item whose value has another unit or counts another
// thing still counts as one: an item written otherwise.
std::optional<Item> item_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k, ItemForm& form,
                            bool first, bool relaxed = false) {
    Item item;
    if (first) {
        const Token* w = k < tokens.size() ? &tokens[k] : nullptr;
        const bool small = w && !used[k] && w->kind == TokenKind::Word && w->text.size() >= 2 && !is_stop_word(w->lower) &&
                           std::all_of(w->text.begin(), w->text.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }) &&
                           !parse_unit(w->text);
        form.noun = small && label_at(tokens, used, k + 1) ? w->lower : std::string();
    }
    if (!form.noun.empty()) {
        if (!free_at(tokens, used, k) || tokens[k].lower != form.noun) return std::nullopt;
        ++k;
    }
    std::size_t v = k;
    if (first) {
        if (std::optional<LabelRead> label = label_at(tokens, used, k)) {
            form.label = label->form;
            form.prefix = label->prefix;
            form.label_mark = label->mark;
        }
    }
    if (relaxed && !first) {
        // any label, or none: an item written otherwise still goes on the list
        if (const std::optional<LabelRead> label = label_at(tokens, used, k)) v += label->length;
    } else if (form.label != LabelForm::None) {
        const std::optional<LabelRead> label = label_at(tokens, used, k);
        if (!label || label->form != form.label || label->prefix != form.prefix || label->mark != form.label_mark) {
            return std::nullopt;
        }
        item.label = label->text;
        v += label->length;
    }
    if (first) {
        if (v < tokens.size() && !used[v] && tuple_numbers(tokens[v])) {
            form.body = BodyForm::Tuple;
        } else if (semicolon_tuple(tokens, used, v)) {
            form.body = BodyForm::SemicolonTuple;
        } else if (std::optional<std::string> mark = number_at(tokens, used, v) ? inner_mark(tokens, used, v)
                                                                                 : std::nullopt) {
            form.body = BodyForm::Bare;
            form.inner = *mark;
        } else {
            return std::nullopt;
        }
    }
    std::size_t after = v;
    switch (form.body) {
        case BodyForm::Tuple: {
            if (v >= tokens.size() || used[v]) return std::nullopt;
            std::optional<std::vector<double>> numbers = tuple_numbers(tokens[v]);
            if (!numbers) return std::nullopt;
            item.numbers = std::move(*numbers);
            after = v + 1;
            break;
        }
        case BodyForm::SemicolonTuple: {
            auto read = semicolon_tuple(tokens, used, v);
            if (!read) return std::nullopt;
            item.numbers = std::move(read->first);
            after = read->second;
            break;
        }
        case BodyForm::Bare: {
            auto read = bare_numbers(tokens, used, v, form.inner, form.width);
            if (!read) return std::nullopt;
            item.numbers = std::move(read->first);
            after = read->second;
            break;
        }
    }
    if (first) form.width = item.numbers.size();
    if (item.numbers.size() != form.width) return std::nullopt;
    if (form.body != BodyForm::Bare) {
        std::string unit, noun;
        const auto value = value_after(tokens, used, after, unit, noun);
        if (first) {
            form.valued = value.has_value();
            form.value_unit = unit;
            form.value_noun = noun;
        }
        if (value.has_value() != form.valued) return std::nullopt;
        if (value) {
            // the unit or the thing counted once after the first value, or after every one alike
            if (!relaxed && !unit.empty() && unit != form.value_unit) return std::nullopt;
            if (!relaxed && !noun.empty() && noun != form.value_noun) return std::nullopt;
            item.value = value->first;
            item.value_unit = unit;
            after = value->second;
        }
    }
    item.end = after;
    return item;
}

// The mark between items at k: ";", ",", "|", or none (blank) where the
// next item begins at k.
std::string mark_between(const std::vector<Token>& tokens, std::size_t k) {
    if (k < tokens.size() && (tokens[k].text == ";" || tokens[k].text == "," || tokens[k].text == "|")) {
        return tokens[k].text;
    }
    return " ";
}

// Whether every number of every numbered item is the label of another item.
bool lists_other_items(const std::vector<Item>& items) {
    std::vector<std::string> labels;
    for (const Item& item : items) labels.push_back(item.label);
    return std::all_of(items.begin(), items.end(), [&](const Item& item) {
        return std::all_of(item.numbers.begin(), item.numbers.end(), [&](double v) {
            if (v < 0.0 || std::floor(v) != v || v > 1e6) return false;
            const std::string text = std::to_string(static_cast<long long>(v));
            return text != item.label && std::find(labels.begin(), labels.end(), text) != labels.end();
        });
    });
}

}  // namespace

std::optional<ItemList> item_list_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t t) {
    if (!free_at(tokens, used, t)) return std::nullopt;
    // the tail of a list begun before t is no list of its own
    if (t > 0 && (tokens[t - 1].kind == TokenKind::Number || tokens[t - 1].kind == TokenKind::List)) return std::nullopt;
    if (t > 1 && mark_between(tokens, t - 1) != " " &&
        (tokens[t - 2].kind == TokenKind::Number || tokens[t - 2].kind == TokenKind::List || tokens[t - 2].text == ")")) {
        return std::nullopt;
    }
    ItemForm form;
    std::vector<Item> items;
    std::string between;  // the mark between items, settled by the first two
    std::vector<std::size_t> marks;
    std::size_t k = t;
    for (;;) {
        std::optional<Item> item = item_at(tokens, used, k, form, items.empty());
        if (!item) break;
        items.push_back(std::move(*item));
        if (items.size() == kMaxItems) break;
        const std::size_t end = items.back().end;
        std::string mark = mark_between(tokens, end);
        std::size_t next = end + (mark == " " ? 0 : 1);
        if (mark != " " && !free_at(tokens, used, end)) break;
        // "..., (5, 6) and (7, 8)": "and" before the last item
        bool and_seen = false;
        if (free_at(tokens, used, next) && tokens[next].lower == "and") {
            and_seen = true;
            ++next;
        }
        if (!between.empty() && mark != between && !(and_seen && mark == " ")) break;
        ItemForm probe = form;
        if (!item_at(tokens, used, next, probe, false)) break;
        if (between.empty()) between = mark;
        if (mark != " ") marks.push_back(end);
        if (and_seen) marks.push_back(next - 1);
        k = next;
        if (and_seen) {
            std::optional<Item> last = item_at(tokens, used, k, form, false);
            items.push_back(std::move(*last));
            break;
        }
    }
    if (items.size() < kMinItems) return std::nullopt;
    // the mark between items differs from the mark inside one; bare items
    // without labels are parted by a mark
    if (form.body == BodyForm::Bare && between == form.inner && form.label == LabelForm::None) return std::nullopt;
    if (form.body == BodyForm::Bare && form.label == LabelForm::None && between == " ") return std::nullopt;
    // a number or an item written on after the last item: the list goes on
    // in a way not read, and its head alone would drop the rest
    const std::size_t end = items.back().end;
    std::size_t after = end;
    if (after < tokens.size() && mark_between(tokens, after) != " ") ++after;
    if (after < tokens.size() && (tokens[after].kind == TokenKind::Number || tokens[after].kind == TokenKind::List ||
                                  (form.body == BodyForm::SemicolonTuple && tokens[after].text == "("))) {
        return std::nullopt;
    }
    if (after < tokens.size() && tokens[after].lower == "and") ++after;
    if (ItemForm probe = form; item_at(tokens, used, after, probe, false, true)) return std::nullopt;
    // an item written alike just before: the list began there, and its tail
    // alone would drop that item
    constexpr std::size_t kLongestItem = 12;  // tokens: "Crete Lane (3.0, 5.0) 30 patients,"
    for (std::size_t b = t > kLongestItem ? t - kLongestItem : 0; b < t; ++b) {
        ItemForm probe = form;
        const std::optional<Item> before = item_at(tokens, used, b, probe, false, true);
        if (!before) continue;
        std::size_t e = before->end;
        if (e < t && mark_between(tokens, e) != " ") ++e;
        if (e < t && tokens[e].lower == "and") ++e;
        if (e == t) return std::nullopt;
    }
    // "0: 1, 2" over "1: 0, 2": rows that list the other items each row
    // meets (neighbours) read two ways; no coordinates are read from them
    if (form.label == LabelForm::Number && lists_other_items(items)) return std::nullopt;
    // labels name items only when no two are alike
    ItemList list;
    for (const Item& item : items) {
        if (!item.label.empty() &&
            std::find(list.labels.begin(), list.labels.end(), item.label) != list.labels.end()) {
            return std::nullopt;
        }
        if (!item.label.empty()) list.labels.push_back(item.label);
        list.coordinates.push_back(item.numbers);
        if (item.value) list.values.push_back(*item.value);
    }
    list.begin = t;
    list.end = end;
    for (std::size_t j = t; j < end; ++j) list.covered.push_back(j);
    return list;
}

namespace {

bool coordinate_list(const ProcedureInput* in) {
    return in && in->type == "vector" && in->meaning.find("coordinate") != std::string::npos;
}

const ProcedureInput* open_vector(const Procedure& p, const FilledInputs& filled, std::string_view symbol) {
    for (const ProcedureInput& in : p.inputs) {
        if (in.symbol == symbol && in.type == "vector" && !filled.count(in.symbol)) return &in;
    }
    return nullptr;
}

std::vector<double> column(const ItemList& list, std::size_t k) {
    std::vector<double> out;
    for (const std::vector<double>& item : list.coordinates) out.push_back(item[k]);
    return out;
}

// "(northing, easting)", "y/x", "N, E": the question names the second axis
// of the plane first, so its pairs may be written that way round.
bool second_axis_first(const std::vector<Token>& tokens) {
    static const WordSet kFirst = {"x", "e", "east", "easting", "eastings", "rechtswert", "lon", "longitude"};
    static const WordSet kSecond = {"y", "n", "north", "northing", "northings", "hochwert", "lat", "latitude"};
    for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
        if (tokens[k + 1].text != "," && tokens[k + 1].text != "/") continue;
        if (kSecond.count(tokens[k].lower) && kFirst.count(tokens[k + 2].lower)) return true;
    }
    return false;
}

// The list's numbers on the capability's inputs: pairs on its coordinate
// lists, triples or valued pairs on x, y and the values beside them. False
// when the capability takes no such lists.
bool place_item_list(ValueReaderState& s, const ReaderContext& c, const ItemList& list) {
    const std::size_t width = list.coordinates[0].size();
    const bool valued = !list.values.empty();
    if (second_axis_first(c.tokens)) return false;
    if (width == 2 && !valued) {
        // the coordinates of points on the plane, never two variables of
        // each place; latitudes and longitudes are read where the order of
        // a pair is settled by its readers
        const ProcedureInput* x = open_vector(c.procedure, s.filled, "x");
        const ProcedureInput* x1 = open_vector(c.procedure, s.filled, "x1");
        if (!coordinate_list(x) && !coordinate_list(x1)) return false;
        std::vector<std::pair<double, double>> pairs;
        for (const std::vector<double>& item : list.coordinates) pairs.emplace_back(item[0], item[1]);
        return place_point_values(s, c, pairs);
    }
    const ProcedureInput* x = open_vector(c.procedure, s.filled, "x");
    const ProcedureInput* y = open_vector(c.procedure, s.filled, "y");
    if (!coordinate_list(x) || !coordinate_list(y)) return false;
    if (width == 3 && valued) return false;
    const ProcedureInput* v = open_vector(c.procedure, s.filled, "z");
    // a number after each point is a weight only where the question says
    // weights: "A (2.0, 3.5) 48" may count anything
    if (!v && valued) {
        v = open_vector(c.procedure, s.filled, "w");
        const bool weights = std::any_of(c.tokens.begin(), c.tokens.end(), [](const Token& t) {
            return t.kind == TokenKind::Word && t.lower.find("weight") != std::string::npos;
        });
        if (!weights) v = nullptr;
    }
    if (!v) return false;
    s.filled.insert_or_assign(x->symbol, InputValue::json(numbers_json(column(list, 0))));
    s.filled.insert_or_assign(y->symbol, InputValue::json(numbers_json(column(list, 1))));
    s.filled.insert_or_assign(v->symbol, InputValue::json(numbers_json(valued ? list.values : column(list, 2))));
    return true;
}

// "points 0 to 8", "Points 0-9", "vertices 1 to 12" just before the list
// (or before its heading in brackets and its colon): numbers that count
// its items from 0 or from 1 number them. The tokens that say so.
std::vector<std::size_t> numbering_before(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t begin,
                                          std::size_t items) {
    constexpr std::size_t kReach = 12;  // tokens back from the list: "Points 0-9 (x, y in m):"
    std::size_t k = begin;
    if (k > 0 && tokens[k - 1].text == ":") --k;
    if (k > 0 && tokens[k - 1].text == ")") {
        std::size_t open = k - 1;
        while (open > 0 && k - open < kReach && tokens[open].text != "(") --open;
        if (tokens[open].text != "(") return {};
        k = open;
    }
    // the range just before k: "0 to 8", "0 - 9", or "0-9", whose "-9" is
    // read as a number of its own
    if (k < 3) return {};
    const std::size_t last = k - 1;
    std::size_t first = last - 1;
    double to = tokens[last].value;
    const std::string& end_text = tokens[last].text;
    if (tokens[last].kind == TokenKind::Number && end_text.size() > 1 && end_text[0] == '-' &&
        !tokens[last].space_before && end_text.find_first_not_of("0123456789", 1) == std::string::npos) {
        to = -to;
    } else if (is_digits_number(tokens[last]) && (tokens[first].lower == "to" || tokens[first].text == "-")) {
        --first;
    } else {
        return {};
    }
    if (!is_digits_number(tokens[first]) || first == 0 || tokens[first - 1].kind != TokenKind::Word) return {};
    const double from = tokens[first].value;
    if ((from != 0.0 && from != 1.0) || to - from + 1.0 != static_cast<double>(items)) return {};
    std::vector<std::size_t> said;
    for (std::size_t j = first; j <= last; ++j) {
        if (used[j]) return {};
        said.push_back(j);
    }
    return said;
}

// Whether the capability's lists are the coordinates of points on the plane
// and what is measured at them, with no matrix or network beside them.
bool takes_plane_points_only(const ValueReaderState& s, const ReaderContext& c) {
    if (!coordinate_list(open_vector(c.procedure, s.filled, "x")) && !coordinate_list(open_vector(c.procedure, s.filled, "x1"))) {
        return false;
    }
    return std::none_of(c.procedure.inputs.begin(), c.procedure.inputs.end(),
                        [](const ProcedureInput& in) { return in.type == "matrix" || in.type == "edges"; });
}

// The list without the items the question leaves out by their labels;
// nothing when a label left out names no item of the list.
std::optional<ItemList> leave_out_items(const ItemList& list, const LeftOutPoints& out) {
    if (out.labels.empty()) return list;
    if (list.labels.size() != list.coordinates.size()) return std::nullopt;
    ItemList kept = list;
    kept.coordinates.clear();
    kept.values.clear();
    kept.labels.clear();
    for (const std::string& label : out.labels) {
        if (std::find(list.labels.begin(), list.labels.end(), label) == list.labels.end()) return std::nullopt;
    }
    for (std::size_t i = 0; i < list.labels.size(); ++i) {
        if (std::find(out.labels.begin(), out.labels.end(), list.labels[i]) != out.labels.end()) continue;
        kept.coordinates.push_back(list.coordinates[i]);
        if (!list.values.empty()) kept.values.push_back(list.values[i]);
        kept.labels.push_back(list.labels[i]);
    }
    return kept;
}

}  // namespace

void read_item_lists(ValueReaderState& s, const ReaderContext& c) {
    const bool takes_points = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(), [&](const ProcedureInput& in) {
        return in.type == "vector" && (in.symbol == "x" || in.symbol == "x1");
    });
    if (!takes_points) return;
    const LeftOutPoints out = left_out_points(c.tokens, s.used);
    for (std::size_t t = 0; t < c.tokens.size(); ++t) {
        std::optional<ItemList> list = item_list_at(c.tokens, s.used, t);
        if (!list) continue;
        // points named to be left out ("drop D"): every one an item of the
        // list, or the list is left to the readers of that phrase
        std::optional<ItemList> kept = leave_out_items(*list, out);
        if (!kept) return;
        if (kept->coordinates.size() < kMinItems) {
            s.candidate.doubt.push_back("too few points are left once " + join_texts(out.labels, ", ") + " are left out");
            return;
        }
        // plain runs of tuples without labels or values are the list readers' own
        const bool plain = list->labels.empty() && list->values.empty() && c.tokens[t].kind == TokenKind::List &&
                           c.tokens[t].text[0] == '(';
        const bool placed = !plain && place_item_list(s, c, *kept);
        if (plain || placed) {
            for (std::size_t k : numbering_before(c.tokens, s.used, list->begin, list->coordinates.size())) {
                s.used[k] = TokenUse::Input;
            }
        }
        if (!placed && !plain && list->labels.empty() && takes_plane_points_only(s, c)) {
            // bare points no input takes as written ("3 4 5; 5 6 7" for x and
            // y) are read as no other lists: their columns are no lists of the
            // question. Labelled rows may be a table under its header, read by
            // the readers of tables.
            for (std::size_t k : list->covered) s.used[k] = TokenUse::Input;
            leave_unplaced(s.candidate, {list->begin, c.tokens[list->begin].text + " ...", "points"});
        }
        if (!placed) {
            t = list->end - 1;
            continue;
        }
        // the labels name the points: no words of the question, no values
        for (std::size_t k : list->covered) {
            s.used[k] = TokenUse::Input;
            s.pasted[k] = true;
        }
        for (std::size_t k : out.tokens) {
            s.pasted[k] = true;
            s.used[k] = TokenUse::Exclusion;
        }
        for (const std::string& label : out.labels) s.candidate.notes.push_back("point " + label + " left out");
        t = list->end - 1;
    }
}

}  // namespace qv
