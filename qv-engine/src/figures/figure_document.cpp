/*
 * Wraps a body of SVG markup into a finished figure: a standalone document with style sheet, title
 * and description, plus slug, kind and caption. finish_figure adds the answer's value and the
 * inputs to a given caption and returns the figure, while emit_engine_figure takes built content
 * and appends to a list until that holds four. Both send their texts through people_words and then
 * call svg_document, which escapes title and description but takes id and body as markup.
 */
#include <cmath>

#include "qv-engine/src/figures/figure.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/text/plain_number.hpp"
#include "qv-engine/src/text/people_text.hpp"
#include "qv-engine/src/figures/label_placer.hpp"
#include "qv-engine/src/text/num.hpp"

namespace qv {

namespace {

// svg_document copies this into the style element without escaping, so a rule added here must hold
// no '<' or '&', which would break the XML.
constexpr std::string_view kStyleSheet =
    ".qvp-g{stroke:#8a879455;stroke-width:1}"
    ".qvp-f{fill:none;stroke:#8a8794}"
    ".qvp-t{fill:#716e7b;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:14px}"
    ".qvp-l{fill:#6b6875;font-size:15px;font-weight:600}"
    ".qvp-c{fill:none;stroke:#e0306f;stroke-width:2.6;stroke-linejoin:round;stroke-linecap:round}"
    ".qvp-c2,.qvp-c3,.qvp-c4{fill:none;stroke-width:2.4;stroke-linejoin:round;stroke-linecap:round}"
    ".qvp-c2{stroke:#18a874}"
    ".qvp-c3{stroke:#7a5cf0}"
    ".qvp-c4{stroke:#8a8794;stroke-width:1.8}"
    ".qvp-m{fill:#18a874;stroke:#8a8794;stroke-width:1}"
    ".qvp-mt{fill:#0f8055;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:15px;font-weight:600}"
    ".qvp-d{fill:#e0306f}"
    ".qvp-d2{fill:#18a874}"
    ".qvp-d3{fill:#7a5cf0}"
    ".qvp-d4{fill:#8a8794}"
    ".qvp-b{fill:#e0306f99}"
    ".qvp-b2{fill:#18a87499}"
    ".qvp-b3{fill:#7a5cf099}"
    ".qvp-b4{fill:#8a879473}"
    ".qvp-s{fill:#e0306f40}"
    ".qvp-s2{fill:#18a87440}"
    ".qvp-s3{fill:#7a5cf040}"
    ".qvp-s4{fill:#8a879440}"
    ".qvp-bt{fill:#6b6875;font-size:13px;font-weight:600}"
    ".qvp-lt{fill:#6b6875;font-size:13px}"
    ".qvp-in{fill:#111016;font-size:13px;font-weight:600}"
    ".qvp-k{fill:none;stroke:#8a8794;stroke-width:2;stroke-linejoin:round;stroke-linecap:round}"
    ".qvp-kd{fill:#8a8794}"
    ".qvp-ka{fill:#8a879424}"
    ".qvp-kw{fill:#ffffff;stroke:#8a8794;stroke-width:1.5}"
    ".qvp-w3{fill:#7a5cf099;stroke:#7a5cf0;stroke-width:1.5}"
    ".qvp-vt{fill:#0f8055;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:13px}"
    ".qvp-hp{fill:#e0306f}"
    ".qvp-hn{fill:#7a5cf0}"
    ".qvp-ht{fill:#6b6875;font-family:ui-monospace,Menlo,Consolas,monospace}";

// Rounded half away from zero, written without a fraction.
std::string whole_pixels_text(double pixels) {
    // Rounding comes before printing because "%.0f" alone commonly rounds a tie to even: 2.5 would
    // print as 2, while std::round makes it 3.
    double h = std::round(pixels);
    if (!std::isfinite(h)) return format_significant(h, 1);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", h);
    return buf;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Going on behind the inserted text keeps a replacement that holds the searched word from
        // being replaced again without end. The searched text must not be empty, as an empty one
        // is found at every position.
        pos += to.size();
    }
}

}  // namespace

// Working on single bytes suits UTF-8, where the bytes of a multi-byte character never equal these
// ASCII signs. Single quotes stay as they are, so in an attribute the result needs double quotes
// around it.
std::string escape_xml_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string_view figure_style_sheet() { return kStyleSheet; }

std::string svg_document(std::string_view id, std::string_view title, std::string_view desc,
                         std::string_view body, double height, double width) {
    const std::string h = whole_pixels_text(height);
    const std::string w = whole_pixels_text(width);
    const std::string sid(id);
    std::string doc;
    doc.reserve(kStyleSheet.size() + body.size() + 512);
    // The size stands in both the viewBox and the width and height, so one unit of the body is one
    // pixel unless the page scales the figure.
    doc += "<svg class=\"qvp\" viewBox=\"0 0 " + w + " " + h + "\" role=\"img\" aria-labelledby=\"" + sid +
           "-t\" aria-describedby=\"" + sid +
           "-d\" xmlns=\"http://www.w3.org/2000/svg\" font-family=\"system-ui, sans-serif\" font-size=\"12\" "
           "width=\"" + w + "\" height=\"" +
           h + "\">";
    doc += "<style>";
    doc += kStyleSheet;
    doc += "</style>";
    doc += "<title id=\"" + sid + "-t\">" + escape_xml_text(title) + "</title>";
    doc += "<desc id=\"" + sid + "-d\">" + escape_xml_text(desc) + "</desc>";
    std::string b(body);
    // Ids count across a whole page, so figures set inline side by side need different clip ids.
    // With the id "qvr-a-1" each CLIPID in the body becomes "qvr-a-1-k".
    replace_all(b, "CLIPID", sid + "-k");
    doc += b;
    doc += "</svg>";
    return doc;
}

std::string figure_slug_base(std::string_view key) {
    std::string s(key);
    for (char& c : s)
        if (c == '_') c = '-';
    return s;
}

namespace {

// The texts of a body (between its tags) for people; the markup as it is.
std::string people_body(std::string_view body) {
    std::string out;
    out.reserve(body.size() + 64);
    std::size_t at = 0;
    while (at < body.size()) {
        const std::size_t open = body.find('<', at);
        out += people_words(body.substr(at, open == std::string_view::npos ? open : open - at));
        if (open == std::string_view::npos) break;
        // Tags are copied untouched so that class names, ids and coordinates survive. A tag ends
        // at the first '>', so attribute values must not hold a raw one; an unclosed tag is copied
        // to the end of the body.
        const std::size_t close = body.find('>', open);
        out += body.substr(open, close == std::string_view::npos ? close : close - open + 1);
        if (close == std::string_view::npos) break;
        at = close + 1;
    }
    return out;
}

}  // namespace

Figure finish_figure(const FigureRequest& request, std::string_view kind, std::string_view title, double height,
                     std::string_view caption, std::string_view body, double width) {
    const std::string slug_base = figure_slug_base(request.key);
    std::string text(caption);
    // request.answer must point to an answer here, whereas request.inputs may be null. The target
    // names the value when solved_for is set too.
    const EngineAnswer& answer = *request.answer;
    const std::optional<std::string>& name = answer.target ? answer.target : answer.solved_for;
    if (answer.value && name && std::isfinite(*answer.value)) {
        // Written as the answer writes it: one value, one text.
        const std::string value = answer_number_text(*answer.value);
        // The value is added only if the caption shows it in neither form: as the answer writes it
        // or at four significant digits.
        if (text.find(value) == std::string::npos && text.find(figure_number(*answer.value, 4)) == std::string::npos) {
            // "In SI units" only for a value with a unit it was converted
            // to: a pure number or one in degrees is simply the value.
            const bool with_unit = answer.unit && !answer.unit->empty() && *answer.unit != "1";
            text += with_unit ? " In SI units: " + *name + " = " + value + " " + *answer.unit + "."
                              : " The model returns " + *name + " = " + value + ".";
        }
    }
    if (request.inputs) text += inputs_clause(*request.inputs);
    const std::string id = "qvm-" + slug_base + "-" + std::string(kind);
    // Symbols, choices and units as people write them ("ground distance",
    // "Gi*", "m²"), in every text of the figure.
    text = people_words(text);
    Figure f;
    f.slug = slug_base + "-" + std::string(kind);
    f.kind = std::string(kind);
    f.title = people_words(title);
    // The document must be built before the caption is moved out of text on the next line. For the
    // key "a_b" and the kind "x" the id is "qvm-a-b-x" and the slug "a-b-x".
    f.svg = svg_document(id, f.title, text, people_body(body), height, width);
    f.caption = std::move(text);
    return f;
}

bool emit_engine_figure(std::string_view inputs_clause_text, std::string_view slug_base,
                        std::vector<Figure>& figures, std::string_view kind, std::optional<FigureContent> built) {
    if (!built) return false;
    if (figures.size() >= 4) return false;
    // The clause is joined without a separator, so it has to bring its own leading space, as the
    // text of inputs_clause does.
    std::string caption = people_words(built->caption + std::string(inputs_clause_text));
    // The number follows from the list's length: with two figures present, the id ends in "-3" and
    // the slug in "-live-3".
    const std::string n = std::to_string(figures.size() + 1);
    const std::string id = "qvr-" + std::string(slug_base) + "-" + n;
    Figure f;
    f.slug = std::string(slug_base) + "-live-" + n;
    f.kind = std::string(kind);
    f.title = people_words(built->title);
    f.svg = place_figure_labels(svg_document(id, f.title, caption, people_body(built->body), 340));
    f.caption = std::move(caption);
    figures.push_back(std::move(f));
    return true;
}

}  // namespace qv
