// The texts of the figures as the window renders them: every figure (the
// model's and the engine's) of every worked example is laid out by librsvg
// with the figure fonts, in both themes, and no two texts may overlap; no
// text may run off the figure, cross a frame or the legend, be crossed by a
// line (cutting the line around it does not count as clearing it) or lie on
// a mark (a point, a bar, an arrow head); an edge's length sits on its own
// edge (the line drawn before its plate) alone; no point is cut by the frame its plot is clipped to; a leader
// starts on the mark its label names; a grid's printed values lie each in its own cell; and every
// number follows the figures' one rule: plain digits from 1e-4 up to a
// million, a power of ten ("1.5 × 10⁶") beyond, never the e form. Their
// colours stand out from the card.
//
// QV_LABEL_REPORT=1 prints every fault instead of stopping at the first of
// each figure; QV_LABEL_ONLY=<part of a slug> checks only those figures;
// QV_LABEL_PNG_DIR=<dir> writes each figure there as shown, in both themes,
// and its document.
#include <gtest/gtest.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <regex>
#include <string>
#include <vector>

#include "desktop/src/app/figures.hpp"
#include "desktop/src/app/palette.hpp"
#include "geospatial-analytics/src/figures/figure_function.hpp"
#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/capability_requests.hpp"
#include "qv-engine/src/figures/figure.hpp"
#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/text/json.hpp"

namespace desk {
namespace {

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Ink closer than a pixel runs together for the eye.
bool overlap(const Box& a, const Box& b) {
    constexpr double kGap = 1;
    return a.x0 < b.x1 + kGap && b.x0 < a.x1 + kGap && a.y0 < b.y1 + kGap && b.y0 < a.y1 + kGap;
}

bool inside(const Box& a, const Box& outer, double margin) {
    return a.x0 >= outer.x0 + margin && a.x1 <= outer.x1 - margin && a.y0 >= outer.y0 + margin &&
           a.y1 <= outer.y1 - margin;
}

// Some of the box within the rectangle (or touching its border from inside)
// and some beyond it: cut by its border.
bool straddles(const Box& a, const Box& outer) { return overlap(a, outer) && !inside(a, outer, 2); }

// ---------------------------------------------------------------------------
// The document's elements, each as a label meets it

// Texts; lines (strokes without a fill: curves, rings, frames, leaders);
// marks (points, bars, arrow heads, filled symbols); ground (grid lines,
// shaded areas and cells, plates, the legend), which a label may sit on.
enum class Role { Text, Line, Mark, Ground };

struct Element {
    std::size_t begin = 0, end = 0;  // from its '<' past its closing tag
    std::string name, cls, tag, content;
    Role role = Role::Ground;
    bool in_key = false;
    bool plated = false;  // a text on its own backing: an edge's length
    std::optional<std::size_t> own;  // a plated text's line: drawn just before its plate
    std::optional<Box> clip;  // the rectangle its group is clipped to
    double tx = 0, ty = 0;  // the translation of its groups
};

struct Document {
    std::string svg;
    std::vector<Element> elements;
};

// The classes of strokes without a fill (the document's style sheet says
// which). Grid lines are left out: faint furniture that a label may sit on.
std::set<std::string> stroke_classes(const std::string& svg) {
    std::set<std::string> out;
    const std::size_t from = svg.find("<style>"), to = svg.find("</style>");
    if (from == std::string::npos || to == std::string::npos) return out;
    const std::string sheet = svg.substr(from + 7, to - from - 7);
    for (std::size_t at = 0; at < sheet.size();) {
        const std::size_t open = sheet.find('{', at), close = sheet.find('}', open);
        if (open == std::string::npos || close == std::string::npos) break;
        if (sheet.substr(open, close - open).find("fill:none") != std::string::npos) {
            const std::string selectors = sheet.substr(at, open - at);
            for (std::size_t s = selectors.find('.'); s != std::string::npos; s = selectors.find('.', s + 1)) {
                const std::size_t e = selectors.find_first_of(",.", s + 1);
                const std::string name = selectors.substr(s + 1, e == std::string::npos ? e : e - s - 1);
                if (name != "qvp-g") out.insert(name);
            }
        }
        at = close + 1;
    }
    return out;
}

std::string attribute(const std::string& tag, const std::string& name) {
    const std::size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos) return "";
    const std::size_t from = at + name.size() + 3;
    return tag.substr(from, tag.find('"', from) - from);
}

double number(const std::string& tag, const std::string& name) { return std::atof(attribute(tag, name).c_str()); }

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

Role role_of(const std::string& name, const std::string& cls, const std::string& tag, const std::set<std::string>& strokes) {
    const bool stroke = strokes.count(cls) > 0 || tag.find(" fill=\"none\"") != std::string::npos;
    const bool filled_mark = starts_with(cls, "qvp-d") || starts_with(cls, "qvp-b") || cls == "qvp-m" ||
                             cls == "qvp-kd" || cls == "qvp-kw" || cls == "qvp-w3";
    if (name == "text") return Role::Text;
    if (name == "line") return cls == "qvp-g" ? Role::Ground : Role::Line;
    if (name == "circle") return number(tag, "r") <= 16 ? Role::Mark : stroke ? Role::Line : Role::Ground;
    if (name == "path" || name == "rect" || name == "ellipse" || name == "polyline" || name == "polygon")
        return stroke ? Role::Line : filled_mark ? Role::Mark : Role::Ground;
    return Role::Ground;
}

Document read_document(const std::string& svg) {
    Document doc{svg, {}};
    const std::set<std::string> strokes = stroke_classes(svg);
    std::map<std::string, Box> clip_rects;
    for (std::size_t at = svg.find("<clipPath"); at != std::string::npos; at = svg.find("<clipPath", at + 1)) {
        const std::string open = svg.substr(at, svg.find('>', at) - at + 1);
        const std::size_t rect = svg.find("<rect", at);
        if (rect == std::string::npos || rect > svg.find("</clipPath>", at)) continue;
        const std::string r = svg.substr(rect, svg.find('>', rect) - rect + 1);
        const double x = number(r, "x"), y = number(r, "y");
        clip_rects[attribute(open, "id")] = {x, y, x + number(r, "width"), y + number(r, "height")};
    }
    struct Group {
        double tx = 0, ty = 0;
        bool key = false;
        std::optional<Box> clip;
    };
    std::vector<Group> groups{Group{}};
    std::size_t last_plate_end = std::string::npos;
    std::optional<std::size_t> plate_line;
    for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
        const std::size_t close = svg.find('>', at);
        if (close == std::string::npos) break;
        const std::string tag = svg.substr(at, close - at + 1);
        // (From the second character, so that a closing tag keeps its slash.)
        const std::string name = tag.substr(1, tag.find_first_of(" />", 2) - 1);
        if (name == "/g") {
            if (groups.size() > 1) groups.pop_back();
            continue;
        }
        if (name.empty() || name[0] == '/' || name[0] == '!' || name[0] == '?' || name == "svg") continue;
        if (name == "style" || name == "desc" || name == "title" || name == "defs" || name == "clipPath" ||
            name == "mask" || name == "linearGradient") {
            const std::size_t end = svg.find("</" + name + ">", close);
            if (tag[tag.size() - 2] != '/' && end != std::string::npos) at = end;
            continue;
        }
        const Group& g = groups.back();
        if (name == "g") {
            Group inner = g;
            const std::string t = attribute(tag, "transform");
            if (starts_with(t, "translate(")) {
                char* rest = nullptr;
                inner.tx += std::strtod(t.c_str() + 10, &rest);
                if (*rest == ',' || *rest == ' ') inner.ty += std::strtod(rest + 1, nullptr);
            }
            inner.key = inner.key || attribute(tag, "class") == "qvp-key";
            const std::string clip = attribute(tag, "clip-path");
            if (starts_with(clip, "url(#")) {
                const auto r = clip_rects.find(clip.substr(5, clip.size() - 6));
                if (r != clip_rects.end())
                    inner.clip = Box{r->second.x0 + inner.tx, r->second.y0 + inner.ty, r->second.x1 + inner.tx,
                                     r->second.y1 + inner.ty};
            }
            if (tag[tag.size() - 2] != '/') groups.push_back(inner);
            continue;
        }
        Element e;
        e.begin = at;
        e.name = name;
        e.tag = tag;
        e.cls = attribute(tag, "class");
        e.in_key = g.key;
        e.clip = g.clip;
        e.tx = g.tx;
        e.ty = g.ty;
        e.role = g.key ? Role::Ground : role_of(name, e.cls, tag, strokes);
        if (name == "text") e.role = Role::Text;
        if (tag[tag.size() - 2] == '/') {
            e.end = close + 1;
        } else {
            const std::size_t end = svg.find("</" + name + ">", close);
            e.end = end == std::string::npos ? close + 1 : end + name.size() + 3;
            if (name == "text") e.content = svg.substr(close + 1, end - close - 1);
        }
        e.plated = name == "text" && last_plate_end == at;
        if (e.plated) e.own = plate_line;
        last_plate_end = name == "rect" && e.cls == "qvp-ka" ? e.end : std::string::npos;
        if (last_plate_end != std::string::npos) {
            const bool after_line = !doc.elements.empty() && doc.elements.back().end == at &&
                                    doc.elements.back().role == Role::Line;
            plate_line = after_line ? std::optional(doc.elements.size() - 1) : std::nullopt;
        }
        doc.elements.push_back(std::move(e));
        at = doc.elements.back().end - 1;
    }
    return doc;
}

// The document with some of its parts left out, and no masks on solid
// lines: a curve cut around a label still counts as crossing it (a dashed
// reference line may give way to one).
std::string drawn_without(const Document& doc, const std::function<bool(const Element&)>& drop) {
    static const std::regex mask(" mask=\"url\\(#[^)]*\\)\"");
    std::string out;
    std::size_t from = 0;
    for (const Element& e : doc.elements) {
        const bool solid = e.tag.find(" stroke-dasharray=") == std::string::npos;
        if (!drop(e) && !solid) continue;
        out += doc.svg.substr(from, e.begin - from);
        if (!drop(e)) out += std::regex_replace(doc.svg.substr(e.begin, e.end - e.begin), mask, "");
        from = e.end;
    }
    out += doc.svg.substr(from);
    return out;
}

// ---------------------------------------------------------------------------
// Measuring and rendering with librsvg

struct Measured {
    std::vector<std::optional<Box>> boxes;  // each element's ink, unclipped
    std::vector<Box> legends;
};

// Gives each element and legend group an id and asks the renderer for its
// ink rectangle in the figure's own pixels, with nothing clipped.
Measured measure(const Document& doc) {
    std::string tagged;
    std::size_t from = 0, key = 0;
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < doc.elements.size(); ++i) {
        const Element& e = doc.elements[i];
        const std::string own = attribute(e.tag, "id");
        ids.push_back(own.empty() ? "qve" + std::to_string(i) : own);
        tagged += doc.svg.substr(from, e.begin + 1 + e.name.size() - from);
        if (own.empty()) tagged += " id=\"" + ids.back() + "\"";
        from = e.begin + 1 + e.name.size();
    }
    tagged += doc.svg.substr(from);
    for (std::size_t at = tagged.find("<g class=\"qvp-key\""); at != std::string::npos;
         at = tagged.find("<g class=\"qvp-key\"", at + 1))
        tagged.insert(at + 2, " id=\"qvkey" + std::to_string(key++) + "\"");
    static const std::regex clip(" clip-path=\"url\\(#[^)]*\\)\"");
    tagged = std::regex_replace(tagged, clip, "");

    Measured m;
    m.boxes.resize(doc.elements.size());
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(tagged.data()), tagged.size(), &error);
    if (!handle) {
        ADD_FAILURE() << "the figure does not load";
        if (error) g_error_free(error);
        return m;
    }
    gdouble w = 520, h = 340;
    rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h);
    const RsvgRectangle viewport{0, 0, w, h};
    auto box_of = [&](const std::string& id) -> std::optional<Box> {
        RsvgRectangle ink{}, logical{};
        if (!rsvg_handle_get_geometry_for_layer(handle, ("#" + id).c_str(), &viewport, &ink, &logical, nullptr))
            return std::nullopt;
        if (ink.width <= 0 || ink.height <= 0) return std::nullopt;
        return Box{ink.x, ink.y, ink.x + ink.width, ink.y + ink.height};
    };
    for (std::size_t i = 0; i < doc.elements.size(); ++i) {
        const Element& e = doc.elements[i];
        // What the checks look at: texts, points, frames.
        if (e.role == Role::Text || (e.role == Role::Mark && e.name == "circle") || (e.name == "rect" && e.cls == "qvp-f"))
            m.boxes[i] = box_of(ids[i]);
    }
    for (std::size_t i = 0; i < key; ++i)
        if (const auto b = box_of("qvkey" + std::to_string(i))) m.legends.push_back(*b);
    g_object_unref(handle);
    return m;
}

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};

// On the card's colour; written to `png` as well when one is named.
Pixels render(const std::string& svg, const Rgba& ground, const std::string& png = "") {
    Pixels p;
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return p;
    }
    gdouble w = 520, h = 340;
    rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h);
    p.width = static_cast<int>(std::ceil(w));
    p.height = static_cast<int>(std::ceil(h));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, ground.r / 255.0, ground.g / 255.0, ground.b / 255.0);
    cairo_paint(cr);
    const RsvgRectangle viewport{0, 0, w, h};
    rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    p.argb.resize(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.argb[static_cast<std::size_t>(y) * p.width + x] =
                *reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride + 4 * x);
    if (!png.empty()) cairo_surface_write_to_png(surface, png.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return p;
}

// Pixels inside a text's ink box (less a pixel's margin, where a leader
// line ends) that the drawing changes visibly between two renderings.
std::size_t pixels_under(const Pixels& with, const Pixels& without, const Box& box) {
    if (with.argb.size() != without.argb.size()) return 0;
    std::size_t n = 0;
    const int x0 = std::max(0, static_cast<int>(std::ceil(box.x0 + 1))),
              x1 = std::min(with.width, static_cast<int>(std::floor(box.x1 - 1)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(box.y0 + 1))),
              y1 = std::min(with.height, static_cast<int>(std::floor(box.y1 - 1)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t a = with.argb[static_cast<std::size_t>(y) * with.width + x],
                                b = without.argb[static_cast<std::size_t>(y) * with.width + x];
            int most = 0;
            for (int shift = 0; shift < 32; shift += 8)
                most = std::max(most, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
            n += most > 64;
        }
    return n;
}

// ---------------------------------------------------------------------------
// Straight lines through a plated label

struct Segment {
    double x0, y0, x1, y1;
};

// The straight pieces of a line element (moves and lines of a path, a line).
std::vector<Segment> segments_of(const Element& e) {
    std::vector<Segment> out;
    if (e.name == "line") {
        out.push_back({number(e.tag, "x1") + e.tx, number(e.tag, "y1") + e.ty, number(e.tag, "x2") + e.tx,
                       number(e.tag, "y2") + e.ty});
        return out;
    }
    if (e.name != "path") return out;
    const std::string d = attribute(e.tag, "d");
    std::optional<std::pair<double, double>> last;
    for (std::size_t i = 0; i < d.size();) {
        const char c = d[i];
        if (c != 'M' && c != 'L') {
            if (c != ' ') return out;  // curves and arcs: the straight part read so far
            ++i;
            continue;
        }
        char* end = nullptr;
        const double x = std::strtod(d.c_str() + i + 1, &end);
        const double y = std::strtod(end + 1, &end);
        i = static_cast<std::size_t>(end - d.c_str());
        const std::pair<double, double> p{x + e.tx, y + e.ty};
        if (c == 'L' && last) out.push_back({last->first, last->second, p.first, p.second});
        last = p;
    }
    return out;
}

bool segment_meets(const Segment& s, const Box& b) {
    double t0 = 0, t1 = 1;
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x0 - b.x0, b.x1 - s.x0, s.y0 - b.y0, b.y1 - s.y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

// A number written in the e form (figure texts use a power of ten), or
// with a power of ten though it lies between 1e-4 and a million.
std::optional<std::string> exponent_out_of_rule(const std::string& text) {
    static const std::regex e_form(R"(\d(\.\d+)?e[-+]?\d+)");
    static const std::regex power("\u00d7\u202f?10((?:\u207b)?)((?:\u2070|\u00b9|\u00b2|\u00b3|\u2074|\u2075|\u2076|\u2077|\u2078|\u2079)+)");
    std::smatch m;
    if (std::regex_search(text, m, e_form)) return m.str();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), power); it != std::sregex_iterator(); ++it) {
        // Each superscript digit is a few bytes: count them.
        static const std::string digits[] = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                             "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
        int exponent = 0;
        for (std::string rest = (*it)[2].str(); !rest.empty();)
            for (int d = 0; d < 10; ++d)
                if (rest.rfind(digits[d], 0) == 0) {
                    exponent = 10 * exponent + d;
                    rest.erase(0, digits[d].size());
                    break;
                }
        if ((*it)[1].length() > 0) exponent = -exponent;
        if (exponent >= -4 && exponent < 6) return it->str();
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Leaders and cell values

// Where a mark is drawn, from its attributes: a point, an arrow head, a bar.
std::optional<Box> mark_box(const Element& e) {
    if (e.role != Role::Mark) return std::nullopt;
    if (e.name == "circle") {
        const double cx = number(e.tag, "cx") + e.tx, cy = number(e.tag, "cy") + e.ty, r = number(e.tag, "r");
        return Box{cx - r, cy - r, cx + r, cy + r};
    }
    if (e.name == "rect") {
        const double x = number(e.tag, "x") + e.tx, y = number(e.tag, "y") + e.ty;
        return Box{x, y, x + number(e.tag, "width"), y + number(e.tag, "height")};
    }
    const std::vector<Segment> outline = segments_of(e);
    if (outline.empty()) return std::nullopt;
    Box b{outline[0].x0, outline[0].y0, outline[0].x0, outline[0].y0};
    for (const Segment& s : outline)
        for (const auto& [x, y] : {std::pair{s.x0, s.y0}, std::pair{s.x1, s.y1}})
            b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    return b;
}

double distance_to(const Box& b, double x, double y) {
    return std::hypot(std::max({0.0, b.x0 - x, x - b.x1}), std::max({0.0, b.y0 - y, y - b.y1}));
}

// Each leader (a hairline drawn just before a moved label or its plate)
// starts on a mark: a line from empty space points at nothing.
std::vector<std::string> leader_faults(const Document& doc) {
    std::vector<std::string> faults;
    std::vector<Box> marks;
    for (const Element& e : doc.elements)
        if (const auto b = mark_box(e); b && !e.in_key) marks.push_back(*b);
    for (std::size_t i = 0; i + 1 < doc.elements.size(); ++i) {
        const Element& e = doc.elements[i];
        if (e.name != "path" || e.cls != "qvp-f") continue;
        std::size_t k = i + 1;
        if (doc.elements[k].cls == "qvp-ka" && k + 1 < doc.elements.size()) ++k;
        if (doc.elements[k].name != "text" || doc.elements[k].begin != doc.elements[k - 1].end) continue;
        const std::vector<Segment> line = segments_of(e);
        if (line.size() != 1) continue;
        const Segment& s = line.front();
        bool on_mark = false;
        for (const Box& m : marks) on_mark = on_mark || distance_to(m, s.x0, s.y0) <= 1.5;
        if (!on_mark)
            faults.push_back("the leader of \"" + doc.elements[k].content + "\" starts at (" + std::to_string(s.x0) +
                             ", " + std::to_string(s.y0) + "), on no mark");
    }
    return faults;
}

bool numeric_text(const std::string& text) {
    static const std::regex number(R"(^[\-\u2212]?[0-9][0-9.,\u202f\u2009 ]*(\u00d7\u202f?10[^ ]*)?$)");
    return std::regex_match(text, number);
}

// A grid's printed values each lie in their own cell: the cells (equal
// rectangles of a frame or a shade, one per place) and the numbers written
// among them in the same order, k-th number in the k-th cell.
std::vector<std::string> cell_value_faults(const Document& doc, const Measured& m) {
    std::vector<std::string> faults;
    std::map<std::pair<long, long>, std::vector<std::size_t>> by_size;
    for (std::size_t i = 0; i < doc.elements.size(); ++i) {
        const Element& e = doc.elements[i];
        if (e.name != "rect" || e.in_key || (e.cls != "qvp-f" && e.cls != "qvp-hp" && e.cls != "qvp-hn")) continue;
        // Shade and frame of one cell differ by the frame's pixel: sizes to the pixel.
        by_size[{std::lround(number(e.tag, "width")), std::lround(number(e.tag, "height"))}].push_back(i);
    }
    for (const auto& [size, rects] : by_size) {
        std::vector<Box> cells;
        std::set<std::pair<long, long>> seen;
        for (std::size_t i : rects) {
            const Element& e = doc.elements[i];
            const double x = number(e.tag, "x") + e.tx, y = number(e.tag, "y") + e.ty;
            if (seen.insert({std::lround(x), std::lround(y)}).second)
                cells.push_back({x, y, x + number(e.tag, "width"), y + number(e.tag, "height")});
        }
        if (cells.size() < 4 || size.first > 200) continue;
        std::vector<std::size_t> values;
        for (std::size_t i = rects.front(); i < doc.elements.size(); ++i) {
            const Element& e = doc.elements[i];
            if (e.role == Role::Text && !e.in_key && e.cls != "qvp-t" && e.cls != "qvp-l" && m.boxes[i] &&
                numeric_text(e.content))
                values.push_back(i);
        }
        if (values.size() < cells.size()) continue;  // cells too small to print their values
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const Box& b = *m.boxes[values[k]];
            const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
            const Box& c = cells[k];
            if (!(cx > c.x0 && cx < c.x1 && cy > c.y0 && cy < c.y1))
                faults.push_back("\"" + doc.elements[values[k]].content + "\" of cell " + std::to_string(k + 1) +
                                 " lies outside its cell");
        }
    }
    return faults;
}

std::vector<qv::NamedInput> example_inputs(const qv::Procedure& p) {
    std::vector<qv::NamedInput> inputs;
    for (const qv::JsonMember& m : capability_requests::example_inputs(p.structured_example).members)
        inputs.push_back({m.key, qv::json_to_input_value(m.value)});
    return inputs;
}

// Every figure a worked example's answer shows, the model's and the
// engine's own, built once.
const std::vector<qv::Figure>& shown_example_figures() {
    static const std::vector<qv::Figure> all = [] {
        std::vector<qv::Figure> out;
        const qv::DomainModel& model = geo::domain_model();
        for (const qv::Procedure& p : model.pack.procedures)
            for (qv::Figure& f : qv::choose_figures(model, p.key, example_inputs(p), std::nullopt, std::nullopt,
                                                    std::nullopt, std::nullopt, false))
                out.push_back(std::move(f));
        return out;
    }();
    return all;
}

// What is wrong with the labels of one figure as the window shows it in
// one theme: each text against the others, the figure's edge, the plot's
// frame, the legend, the lines and the marks; each point against the frame
// its plot is clipped to.
std::vector<std::string> label_faults(const qv::Figure& figure, bool dark) {
    std::vector<std::string> faults;
    const Document doc = read_document(sanitize_figure_svg(figure.svg, dark));
    const Measured m = measure(doc);
    gdouble width = 520, height = 340;
    {
        const std::size_t root = doc.svg.find("<svg");
        const std::string tag = doc.svg.substr(root, doc.svg.find('>', root) - root + 1);
        width = number(tag, "width");
        height = number(tag, "height");
    }
    std::vector<std::size_t> texts, frames, points;
    for (std::size_t i = 0; i < doc.elements.size(); ++i) {
        if (!m.boxes[i]) continue;
        const Element& e = doc.elements[i];
        if (e.role == Role::Text) texts.push_back(i);
        else if (e.role == Role::Mark) points.push_back(i);
        else frames.push_back(i);
    }
    // A disc (and the ring around it) that a text is written in: a node's number.
    std::set<std::size_t> holders;
    for (std::size_t t : texts) {
        const Box& b = *m.boxes[t];
        const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
        for (std::size_t p : points) {
            const Box& d = *m.boxes[p];
            if (cx > d.x0 && cx < d.x1 && cy > d.y0 && cy < d.y1 && b.x1 - b.x0 <= d.x1 - d.x0) holders.insert(p);
        }
    }
    auto index_of = [&](const Element& e) { return static_cast<std::size_t>(&e - doc.elements.data()); };
    const Rgba card = palette_for(dark).card;
    if (const char* dir = std::getenv("QV_LABEL_PNG_DIR")) {
        render(doc.svg, card, std::string(dir) + "/" + figure.slug + (dark ? "-dark" : "-light") + ".png");
        std::ofstream(std::string(dir) + "/" + figure.slug + ".svg") << figure.svg;
    }
    const Pixels no_text = render(drawn_without(doc, [](const Element& e) { return e.role == Role::Text; }), card);
    const Pixels no_line = render(
        drawn_without(doc, [](const Element& e) { return e.role == Role::Text || e.role == Role::Line; }), card);
    const Pixels bare = render(drawn_without(doc, [&](const Element& e) {
        return e.role == Role::Text || e.role == Role::Line || (e.role == Role::Mark && !holders.count(index_of(e)));
    }), card);

    for (std::size_t k = 0; k < texts.size(); ++k) {
        const Element& e = doc.elements[texts[k]];
        const Box& a = *m.boxes[texts[k]];
        const std::string quoted = "\"" + e.content + "\"";
        if (const auto x = exponent_out_of_rule(e.content)) faults.push_back(quoted + " writes " + *x + " against the number rule");
        for (std::size_t j = k + 1; j < texts.size(); ++j)
            if (overlap(a, *m.boxes[texts[j]]))
                faults.push_back(quoted + " overlaps \"" + doc.elements[texts[j]].content + "\"");
        if (!inside(a, Box{0, 0, width, height}, 0.5)) faults.push_back(quoted + " runs off the figure's edge");
        if (!e.in_key) {
            for (std::size_t f : frames)
                if (straddles(a, *m.boxes[f])) {
                    faults.push_back(quoted + " crosses a frame");
                    break;
                }
            for (const Box& key : m.legends)
                if (overlap(a, key)) faults.push_back(quoted + " crosses the legend");
        }
        if (!e.plated) {
            if (const std::size_t n = pixels_under(no_text, no_line, a); n >= 3)
                faults.push_back(quoted + " is crossed by a line (" + std::to_string(n) + " pixels)");
        } else {
            // An edge's length sits on its own edge, never where edges cross.
            auto meets = [&](const Element& l) {
                for (const Segment& s : segments_of(l))
                    if (segment_meets(s, a)) return true;
                return false;
            };
            std::size_t lines = 0;
            for (const Element& l : doc.elements) lines += l.role == Role::Line && !l.in_key && meets(l);
            if (lines > 1) faults.push_back(quoted + " sits where " + std::to_string(lines) + " lines cross");
            // (Its line may run along the foot of the digits.)
            const Box near{a.x0 - 3, a.y0 - 3, a.x1 + 3, a.y1 + 3};
            bool on_own = false;
            if (e.own)
                for (const Segment& s : segments_of(doc.elements[*e.own])) on_own = on_own || segment_meets(s, near);
            if (e.own && !on_own) faults.push_back(quoted + " is off the line it names");
        }
        if (const std::size_t n = pixels_under(no_line, bare, a); n >= 3)
            faults.push_back(quoted + " lies on a mark (" + std::to_string(n) + " pixels)");
    }
    for (std::string& f : leader_faults(doc)) faults.push_back(std::move(f));
    for (std::string& f : cell_value_faults(doc, m)) faults.push_back(std::move(f));
    for (std::size_t p : points) {
        const Element& e = doc.elements[p];
        if (e.name == "circle" && e.clip && straddles(*m.boxes[p], *e.clip))
            faults.push_back("the point at (" + attribute(e.tag, "cx") + ", " + attribute(e.tag, "cy") +
                             ") is cut by the frame");
    }
    return faults;
}

TEST(FigureLabels, WorkedExampleTextsStandApart) {
    ASSERT_TRUE(force_figure_fonts());
    const bool report = std::getenv("QV_LABEL_REPORT") != nullptr;
    std::size_t figures = 0;
    for (const qv::Figure& f : shown_example_figures()) {
        figures += f.slug.find("-live-") == std::string::npos;
        if (const char* only = std::getenv("QV_LABEL_ONLY"); only && f.slug.find(only) == std::string::npos) continue;
        EXPECT_NE(f.svg.find("<text"), std::string::npos) << f.slug;
        for (const bool dark : {false, true}) {
            const std::vector<std::string> faults = label_faults(f, dark);
            for (std::size_t i = 0; i < faults.size() && (report || i == 0); ++i)
                ADD_FAILURE() << f.slug << (dark ? " (dark): " : " (light): ") << faults[i];
        }
    }
    EXPECT_EQ(figures, 95u);  // the model's own; the engine's come with them
}

// Labels where the marks crowd, beyond the worked examples: twelve areas of a
// local Moran's I, neighbouring nodes of Gi*, the lowest nodes of Geary's C
// above its legend, and the geohash's marked precision. Every label stands
// clear, and a label that names a point ("9: I = 0.51", a node's value) has
// its leader from that point, or stands nearer it than any other.
TEST(FigureLabels, CrowdedLabelsStayOnTheirMarks) {
    ASSERT_TRUE(force_figure_fonts());
    const std::string w12 =
        "[[0,1,0,0,1,0,0,0,0,0,0,0],[1,0,1,0,0,1,0,0,0,0,0,0],[0,1,0,1,0,0,1,0,0,0,0,0],[0,0,1,0,0,0,0,1,0,0,0,0],"
        "[1,0,0,0,0,1,0,0,1,0,0,0],[0,1,0,0,1,0,1,0,0,1,0,0],[0,0,1,0,0,1,0,1,0,0,1,0],[0,0,0,1,0,0,1,0,0,0,0,1],"
        "[0,0,0,0,1,0,0,0,0,1,0,0],[0,0,0,0,0,1,0,0,1,0,1,0],[0,0,0,0,0,0,1,0,0,1,0,1],[0,0,0,0,0,0,0,1,0,0,1,0]]";
    const std::string w8 =
        "[[0,1,0,0,0,0,0,1],[1,0,1,0,0,0,0,0],[0,1,0,1,0,0,0,0],[0,0,1,0,1,0,0,0],[0,0,0,1,0,1,0,0],"
        "[0,0,0,0,1,0,1,0],[0,0,0,0,0,1,0,1],[1,0,0,0,0,0,1,0]]";
    struct Case {
        const char* key;
        std::string inputs;  // a JSON object
    } cases[] = {
        {"geo_local_morans_i", R"({"y": [8, 6, 6, 3, 2, 1, 7, 5, 9, 4, 2, 3], "W": )" + w12 + "}"},
        {"geo_local_getis_ord_gi", R"({"y": [10, 12, 11, 2, 3, 2, 14, 13], "W": )" + w8 + R"(, "statistic": "gi_star"})"},
        {"geo_gearys_c", R"({"y": [8, 6, 6, 3, 2, 1, 7, 5], "W": )" + w8 + R"(, "transform": "row"})"},
        {"geo_geohash_encode", R"({"lat": 57.64911, "lon": 10.40744, "precision": 11})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    static const std::regex names_point(R"(^(\d+): )");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const qv::JsonParseResult parsed = qv::json_parse(c.inputs);
        ASSERT_FALSE(parsed.error);
        std::vector<qv::NamedInput> inputs;
        for (const qv::JsonMember& m : parsed.value.members) inputs.push_back({m.key, qv::json_to_input_value(m.value)});
        const std::vector<qv::Figure> figures =
            qv::choose_figures(model, c.key, inputs, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false);
        ASSERT_FALSE(figures.empty());
        for (const qv::Figure& f : figures) {
            for (const bool dark : {false, true})
                for (const std::string& fault : label_faults(f, dark))
                    ADD_FAILURE() << f.slug << (dark ? " (dark): " : " (light): ") << fault;
            if (f.slug.find("-live-") != std::string::npos) continue;
            // The points in drawing order, and each "k: ..." label against point k.
            const Document doc = read_document(f.svg);
            const Measured m = measure(doc);
            std::vector<Box> points;
            for (const Element& e : doc.elements)
                if (e.name == "circle" && !e.in_key && e.role == Role::Mark && starts_with(e.cls, "qvp-d"))
                    points.push_back(*mark_box(e));
            for (std::size_t i = 0; i < doc.elements.size(); ++i) {
                const Element& t = doc.elements[i];
                std::smatch k;
                if (t.name != "text" || !m.boxes[i] || !std::regex_search(t.content, k, names_point)) continue;
                const std::size_t n = std::stoul(k[1].str());
                if (n == 0 || n > points.size()) continue;
                const Box& own = points[n - 1];
                const Element* before = i > 0 ? &doc.elements[i - 1] : nullptr;
                if (before && before->name == "path" && before->cls == "qvp-f" && before->end == t.begin) {
                    const Segment s = segments_of(*before).front();
                    EXPECT_LE(distance_to(own, s.x0, s.y0), 1.5) << "the leader of \"" << t.content << "\" in " << f.slug;
                    continue;
                }
                const Box& b = *m.boxes[i];
                auto gap = [&](const Box& p) {
                    return std::hypot(std::max({0.0, p.x0 - b.x1, b.x0 - p.x1}), std::max({0.0, p.y0 - b.y1, b.y0 - p.y1}));
                };
                for (std::size_t j = 0; j < points.size(); ++j)
                    if (j != n - 1)
                        EXPECT_GE(gap(points[j]) + 1, gap(own))
                            << "\"" << t.content << "\" stands nearer point " << j + 1 << " in " << f.slug;
            }
        }
    }
}

// Words and marks that agree with the picture: the label of the answer's
// marked point ("42°, 15°") that stands away from it has a leader to it, and
// the geodesic and the rhumb line are said to coincide only where they stay
// within a pixel when the figure is drawn four times its size.
TEST(FigureLabels, FarLabelsHaveLeadersAndCoincidingLinesCoincide) {
    ASSERT_TRUE(force_figure_fonts());
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"geo_geodesic_destination", R"({"lat1": 40, "lon1": 12, "azimuth": 45, "distance": "1 km", "ellipsoid": "WGS84"})"},
        {"geo_geodesic_destination", R"({"lat1": 40, "lon1": 12, "azimuth": 45, "distance": "40 km", "ellipsoid": "WGS84"})"},
        {"geo_geodesic_destination", R"({"lat1": 40, "lon1": 12, "azimuth": 45, "distance": "350 km", "ellipsoid": "WGS84"})"},
        {"geo_geodesic_destination", R"({"lat1": 42, "lon1": 15, "azimuth": 280, "distance": "2000 km", "ellipsoid": "WGS84"})"},
        {"geo_mercator_forward", R"({"lat": 42, "lon": 15, "lon0": 3, "lat_ts": 0, "ellipsoid": "WGS84"})"},
        {"geo_douglas_peucker_simplification", R"({"x": [0, 2, 5, 7, 9], "y": [1, 3, 0.5, 4, 2.5], "tolerance": 0.75})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    int marked = 0, said_to_coincide = 0;
    for (const auto& [key, json] : cases) {
        SCOPED_TRACE(json);
        const qv::JsonParseResult parsed = qv::json_parse(json);
        ASSERT_FALSE(parsed.error);
        std::vector<qv::NamedInput> inputs;
        for (const qv::JsonMember& m : parsed.value.members) inputs.push_back({m.key, qv::json_to_input_value(m.value)});
        for (const qv::Figure& f :
             qv::choose_figures(model, key, inputs, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false)) {
            const Document doc = read_document(f.svg);
            const Measured m = measure(doc);
            for (std::size_t i = 1; i < doc.elements.size(); ++i) {
                const Element& t = doc.elements[i];
                if (t.name != "text" || t.cls != "qvp-mt" || !m.boxes[i]) continue;
                const bool leader = doc.elements[i - 1].name == "path" && doc.elements[i - 1].cls == "qvp-f";
                const std::size_t at = leader && i >= 2 ? i - 2 : i - 1;
                const Element& mark = doc.elements[at];
                if (mark.name != "circle" || mark.cls != "qvp-m" || !m.boxes[at]) continue;
                ++marked;
                if (leader) continue;
                const Box& b = *m.boxes[i];
                const Box& own = *m.boxes[at];
                const double gap = std::hypot(std::max({0.0, own.x0 - b.x1, b.x0 - own.x1}),
                                              std::max({0.0, own.y0 - b.y1, b.y0 - own.y1}));
                EXPECT_LE(gap, 26.0) << "\"" << t.content << "\" stands apart from its point in " << f.slug << ": "
                                     << b.x0 << "," << b.y0 << " " << own.x0 << "," << own.y0;
            }
            if (f.svg.find("the two lines coincide at this scale") == std::string::npos) continue;
            ++said_to_coincide;
            std::vector<std::vector<Segment>> lines;
            for (const Element& e : doc.elements)
                if (e.name == "path" && !e.in_key && starts_with(e.cls, "qvp-c")) lines.push_back(segments_of(e));
            ASSERT_GE(lines.size(), 2u) << f.slug;
            double apart = 0;  // at the vertices, written to a tenth of a pixel
            for (std::size_t k = 0; k < lines[0].size() && k < lines[1].size(); ++k)
                apart = std::max(apart, std::hypot(lines[0][k].x1 - lines[1][k].x1, lines[0][k].y1 - lines[1][k].y1));
            EXPECT_LE(apart, 0.4) << f.slug;
        }
    }
    EXPECT_GE(marked, 6);
    EXPECT_GE(said_to_coincide, 1);
}

// ---------------------------------------------------------------------------
// Contrast on the card

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

std::optional<Colour> hex_colour(const std::string& hex) {
    if (hex.size() != 7 && hex.size() != 9) return std::nullopt;
    auto channel = [&](std::size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0; };
    return Colour{channel(1), channel(3), channel(5), hex.size() == 9 ? channel(7) : 1.0};
}

double luminance(const Colour& c) {
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

Colour over(const Colour& c, const Colour& bg) {
    return {c.a * c.r + (1 - c.a) * bg.r, c.a * c.g + (1 - c.a) * bg.g, c.a * c.b + (1 - c.a) * bg.b, 1};
}

// The WCAG contrast ratio of a colour, laid over its ground, against the ground.
double contrast_on(const Colour& c, const Colour& ground) {
    const double l1 = luminance(over(c, ground)), l2 = luminance(ground);
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// One declaration ("fill", "stroke") of each class of a style sheet.
std::map<std::string, std::string> declared(const std::string& sheet, const std::string& property) {
    std::map<std::string, std::string> out;
    for (std::size_t at = 0; at < sheet.size();) {
        const std::size_t open = sheet.find('{', at), close = sheet.find('}', open);
        if (open == std::string::npos || close == std::string::npos) break;
        const std::string body = sheet.substr(open + 1, close - open - 1);
        const std::size_t p = body.find(property + ":");
        if (p != std::string::npos && (p == 0 || body[p - 1] == ';')) {
            const std::size_t from = p + property.size() + 1;
            const std::string value = body.substr(from, body.find(';', from) - from);
            const std::string selectors = sheet.substr(at, open - at);
            for (std::size_t sel = selectors.find('.'); sel != std::string::npos; sel = selectors.find('.', sel + 1)) {
                const std::size_t e = selectors.find_first_of(",.", sel + 1);
                out[selectors.substr(sel + 1, e == std::string::npos ? e : e - sel - 1)] = value;
            }
        }
        at = close + 1;
    }
    return out;
}

// Every text of a shown figure stands out from the card (or from the disc it
// is written in) at 4.5:1 and every point and line drawn as a mark at 3:1,
// in both themes (the dark one as the window rewrites the document).
TEST(FigureLabels, TextsAndMarksStandOutOnTheCard) {
    struct Use {
        std::string cls;
        bool text;
        bool point;
        std::string where;
        std::string disc;  // the class of the disc a text is written in; none: on the card
    };
    // What the figures draw with which class: texts, points (discs up to 16
    // units), and lines (the strokes of paths and lines). Filled areas, bars,
    // grid lines and plates are ground, not marks.
    std::set<std::pair<std::string, bool>> seen;
    std::vector<Use> uses;
    struct Disc {
        double x, y, r;
        std::string cls;
    };
    for (const qv::Figure& f : shown_example_figures()) {
        std::optional<Disc> last_disc;
        for (std::size_t at = f.svg.find("<", f.svg.find("</desc>")); at != std::string::npos; at = f.svg.find('<', at + 1)) {
            const std::size_t end = f.svg.find('>', at);
            const std::string tag = f.svg.substr(at, end - at + 1);
            const std::size_t c = tag.find(" class=\"");
            const std::string cls = c == std::string::npos ? "" : tag.substr(c + 8, tag.find('"', c + 8) - c - 8);
            bool text = tag.rfind("<text", 0) == 0, mark = false;
            if (tag.rfind("<circle", 0) == 0) {
                const std::size_t r = tag.find(" r=\"");
                mark = r != std::string::npos && std::atof(tag.c_str() + r + 4) <= 16;
            } else if (tag.rfind("<path", 0) == 0 || tag.rfind("<line", 0) == 0) {
                mark = cls != "qvp-g";
            }
            const bool point = mark && tag.rfind("<circle", 0) == 0;
            auto number = [&](const char* name) {
                const std::size_t p = tag.find(std::string(" ") + name + "=\"");
                return p == std::string::npos ? 0.0 : std::atof(tag.c_str() + p + std::strlen(name) + 3);
            };
            std::string disc;
            if (point) last_disc = {number("cx"), number("cy"), number("r"), cls};
            if (text && last_disc && std::hypot(number("x") - last_disc->x, number("y") - 4 - last_disc->y) < last_disc->r)
                disc = last_disc->cls;
            if ((text || mark) && seen.insert({cls + (point ? " point" : "") + " on " + disc, text}).second)
                uses.push_back({cls, text, point, f.slug, disc});
        }
    }
    ASSERT_FALSE(uses.empty());
    const std::string light_sheet(qv::figure_style_sheet());
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const Rgba rgba = palette_for(dark).card;
        const Colour card{rgba.r / 255.0, rgba.g / 255.0, rgba.b / 255.0, 1};
        const std::string sheet = dark ? sanitize_figure_svg(light_sheet, true) : light_sheet;
        const std::map<std::string, std::string> fills = declared(sheet, "fill"), strokes = declared(sheet, "stroke");
        for (const Use& u : uses) {
            SCOPED_TRACE(u.cls + (u.text ? " text in " : " mark in ") + u.where + (u.disc.empty() ? "" : " on " + u.disc));
            Colour ground = card;
            if (!u.disc.empty()) {
                const std::optional<Colour> disc = hex_colour(fills.at(u.disc));
                ASSERT_TRUE(disc);
                ground = over(*disc, card);
            }
            std::vector<std::string> colours;
            if (u.text) {
                colours.push_back(fills.count(u.cls) ? fills.at(u.cls) : "#000000");  // the document's default
            } else {
                // A point shows by its fill or by its outline; a line by its stroke (a path without one is an area).
                if (u.point && fills.count(u.cls) && fills.at(u.cls) != "none") colours.push_back(fills.at(u.cls));
                if (strokes.count(u.cls)) colours.push_back(strokes.at(u.cls));
            }
            if (colours.empty()) continue;
            double best = 0;
            for (const std::string& hex : colours) {
                const std::optional<Colour> colour = hex_colour(hex);
                ASSERT_TRUE(colour) << hex;
                best = std::max(best, contrast_on(*colour, ground));
            }
            EXPECT_GE(best, u.text ? 4.5 : 3.0) << colours.front();
        }
    }
}

}  // namespace
}  // namespace desk
