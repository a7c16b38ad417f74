#include "desktop/src/window/reading_texts.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "desktop/src/window/app.hpp"
#include "qv-engine/src/text/message_text.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

namespace {

std::string_view model_id_of(const OpenCapability& open) {
    return open.model != nullptr ? std::string_view(open.model->id) : kModelId;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The cells of one line split at `separator`; ' ' splits at runs of two
// or more blanks or tabs, '|' drops a leading and a trailing bar.
std::vector<std::string_view> cells_of(std::string_view line, char separator) {
    line = trimmed(line);
    if (separator == '|') {
        if (!line.empty() && line.front() == '|') line.remove_prefix(1);
        if (!line.empty() && line.back() == '|') line.remove_suffix(1);
    }
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        const bool end = i == line.size();
        bool split = !end && line[i] == separator;
        std::size_t skip = 1;
        if (!end && separator == ' ' && (line[i] == ' ' || line[i] == '\t')) {
            while (i + skip < line.size() && (line[i + skip] == ' ' || line[i + skip] == '\t')) ++skip;
            split = skip >= 2 || line[i] == '\t';
        }
        if (end || split) {
            cells.push_back(trimmed(line.substr(start, i - start)));
            start = i + skip;
            i += skip - 1;
        }
    }
    return cells;
}

bool is_number_cell(std::string_view cell) {
    if (cell.empty()) return false;
    bool digit = false;
    for (char ch : cell) {
        if (std::isdigit(static_cast<unsigned char>(ch))) {
            digit = true;
        } else if (std::string_view("+-.,eE%").find(ch) == std::string_view::npos) {
            return false;
        }
    }
    return digit;
}

// A markdown table's rule under its header: bars, dashes and colons.
bool is_rule_line(std::string_view line) {
    line = trimmed(line);
    return !line.empty() && line.find('-') != std::string_view::npos &&
           line.find_first_not_of("|-: \t") == std::string_view::npos;
}

struct TableRun {
    std::size_t first = 0, end = 0;  // lines [first, end)
    char separator = 0;
    std::size_t columns = 0;
};

// The longest run of two or more lines that split into the same number
// (two or more) of cells at one separator, with numbers in some cell of a
// line under the first (so that prose with commas is no table).
std::optional<TableRun> find_table(const std::vector<std::string_view>& lines) {
    std::optional<TableRun> best;
    for (char separator : {'\t', '|', ';', ',', ' '}) {
        for (std::size_t i = 0; i < lines.size();) {
            const std::size_t columns = cells_of(lines[i], separator).size();
            std::size_t j = i + 1;
            bool numbers = false;
            while (columns >= 2 && j < lines.size()) {
                if (separator == '|' && is_rule_line(lines[j])) {
                    ++j;
                    continue;
                }
                std::vector<std::string_view> cells = cells_of(lines[j], separator);
                if (cells.size() != columns) break;
                numbers = numbers || std::any_of(cells.begin(), cells.end(), is_number_cell);
                ++j;
            }
            // Two lines split by commas or blanks are as likely prose.
            const std::size_t least = separator == ',' || separator == ' ' ? 3 : 2;
            if (columns >= 2 && j - i >= least && numbers && (!best || j - i > best->end - best->first)) {
                best = TableRun{i, j, separator, columns};
            }
            i = std::max(j, i + 1);
        }
    }
    return best;
}

std::string joined_cells(const std::vector<std::string_view>& cells) {
    std::string out;
    for (std::string_view cell : cells) {
        if (!out.empty()) out += ", ";
        out += cell;
    }
    return out;
}

std::string table_text(const std::vector<std::string_view>& lines, const TableRun& table) {
    std::vector<std::string_view> head = cells_of(lines[table.first], table.separator);
    const bool header = std::none_of(head.begin(), head.end(), is_number_cell);
    std::size_t rows = 0;
    for (std::size_t i = table.first; i < table.end; ++i) {
        if (!(table.separator == '|' && is_rule_line(lines[i]))) ++rows;
    }
    if (header) --rows;
    const std::string count = std::to_string(rows) + (rows == 1 ? " row" : " rows");
    if (header) return "a table of " + count + ": " + joined_cells(head);
    return "a table of " + count + " and " + std::to_string(table.columns) + " columns, the first " + joined_cells(head);
}

}  // namespace

std::string question_row_text(std::string_view question) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t nl = question.find('\n', start);
        std::string_view line = question.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    const std::optional<TableRun> table = find_table(lines);
    std::string out;
    auto add = [&out](std::string_view part) {
        part = trimmed(part);
        if (part.empty()) return;
        if (!out.empty()) out += ' ';
        out += part;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (table && i == table->first) {
            std::string said = table_text(lines, *table);
            // "Gini of this:" runs on with the table; after a whole
            // sentence it is set apart.
            if (!out.empty() && std::string_view(".?!").find(out.back()) != std::string_view::npos) said = "— " + said;
            add(said);
            i = table->end - 1;
            continue;
        }
        std::string line;
        for (char ch : lines[i]) line += ch == '\t' ? ' ' : ch;
        add(line);
    }
    return out;
}

bool reading_is_primary(const QuestionReading& reading, const OpenCapability& open) {
    return reading.capability.model_id == model_id_of(open) && reading.capability.key == open.key;
}

bool reading_applies(const DesktopApp& app, const OpenCapability& open) {
    if (!app.question_reading || !app.reading_capability) return false;
    std::string_view model_id = model_id_of(open);
    if (app.reading_capability->first != model_id || app.reading_capability->second != open.key) return false;
    const QuestionReading& reading = *app.question_reading;
    if (reading_is_primary(reading, open)) return true;
    for (const SearchHit& hit : reading.alternatives) {
        if (hit.model_id == model_id && hit.key == open.key) return true;
    }
    return false;
}

const QuestionReading* chosen_reading_of(const DesktopApp& app, const OpenCapability& open) {
    if (!app.chosen_reading || !reading_applies(app, open)) return nullptr;
    return app.chosen_reading->capability.key == open.key ? &*app.chosen_reading : nullptr;
}

std::string reading_title(const QuestionReading& reading, bool primary, const OpenCapability& open) {
    const bool outputs = open.cap != nullptr && !open.cap->outputs.empty();
    return reading_title(reading, primary, open.title, outputs ? std::string_view(open.cap->outputs[0].symbol) : "");
}

std::string reading_title(const QuestionReading& reading, bool primary, std::string_view title,
                          std::string_view headline) {
    if (!primary || !reading.target || title.empty() || *reading.target == headline) return std::string(title);
    const std::string& target = *reading.target;
    const bool word = target.size() >= 4 && std::all_of(target.begin(), target.end(), [](char c) {
        return c >= 'a' && c <= 'z';
    });
    std::string lower(title);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!word || lower.find(target) != std::string::npos) return std::string(title);
    std::string rest(title);
    if (rest.size() >= 2 && std::isupper(static_cast<unsigned char>(rest[0])) &&
        std::islower(static_cast<unsigned char>(rest[1]))) {
        rest[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(rest[0])));
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(target[0]))) + target.substr(1) + " and " + rest;
}

std::string_view reading_row_label(const QuestionReading& reading, bool primary) {
    bool lacking = reading.outcome.empty() || reading.outcome == "NEEDS_INPUT" || reading.outcome == "AMBIGUOUS";
    return primary && !reading.answered && lacking ? "Closest match" : "Read as";
}

std::string reading_values_text(const QuestionReading& reading) {
    if (reading.values.empty()) return {};
    return "with " + qv::join_texts(reading_value_lines(reading.values), ", ");
}

std::vector<std::string> reading_assumptions(const DesktopApp& app, const OpenCapability& open) {
    std::vector<std::string> out;
    if (!reading_applies(app, open) || !reading_is_primary(*app.question_reading, open)) return out;
    for (const AssumedValue& a : app.question_reading->assumed) {
        for (const InputField& field : open.form.inputs) {
            if (field.symbol == a.symbol && field.value == a.value) out.push_back(a.why);
        }
    }
    return out;
}

bool shows_reading_message(const QuestionReading& reading, bool primary, const OpenCapability& open) {
    // After a refused reading the answer card says why, until the form is computed.
    if (!primary || reading.answered || reading.message.empty() || open.form_answer) return false;
    if (!open.answer || open.answer->solved) return true;
    return trim_white(open.answer->message) != trim_white(reading.message);
}

std::vector<std::string> other_reading_labels(const QuestionReading& reading, const OpenCapability& open) {
    std::string_view model_id = model_id_of(open);
    std::vector<std::string> labels;
    for (const SearchHit* hit : other_alternatives(reading, model_id, open.key)) {
        labels.push_back(hit->model_id == model_id ? hit->name : hit->name + " \u00b7 " + hit->model);
    }
    return labels;
}

bool other_readings_fit(const std::vector<std::string>& labels, float available) {
    float estimate = 0.0f;
    for (const std::string& label : labels) estimate += 7.0f * static_cast<float>(qv::utf8_length(label)) + 34.0f;
    return available - 120.0f >= estimate;
}

std::string more_readings_text(std::size_t count) { return std::to_string(count) + " more \u25be"; }

std::string unread_message_text(std::string_view message, bool navigation_shown) {
    constexpr std::string_view kLeft = "search on the left";
    std::string text(message);
    const std::size_t at = text.find(kLeft);
    if (!navigation_shown && at != std::string::npos) text.replace(at, kLeft.size(), "search with \u2630 at the top left");
    return text;
}

}  // namespace desk
