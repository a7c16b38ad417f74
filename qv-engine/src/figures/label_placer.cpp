#include "qv-engine/src/figures/label_placer.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "qv-engine/src/figures/svg_draw.hpp"
#include "qv-engine/src/figures/text_metrics.hpp"

namespace qv {


namespace {

std::string decoded(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const std::size_t end = s.find(';', i);
        if (end == std::string_view::npos) {
            out += s[i];
            continue;
        }
        out += '&';  // one character, as wide as a letter
        i = end;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Geometry

double nearest_gap(double v, double lo, double hi) { return v < lo ? lo - v : v > hi ? v - hi : 0; }

bool segment_meets(const LineSegment& s, const LabelBox& b) {
    // Liang-Barsky clipping of the segment against the box.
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

bool ring_meets(const Ring& r, const LabelBox& b) {
    const double near = std::hypot(nearest_gap(r.cx, b.x0, b.x1), nearest_gap(r.cy, b.y0, b.y1));
    const double far = std::hypot(std::max(std::fabs(r.cx - b.x0), std::fabs(r.cx - b.x1)),
                                  std::max(std::fabs(r.cy - b.y0), std::fabs(r.cy - b.y1)));
    return near <= r.r && r.r <= far;
}

LabelBox moved(const LabelBox& b, double dx, double dy) { return {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy}; }

bool within(const LabelBox& inner, const LabelBox& outer) {
    return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 && inner.y1 <= outer.y1;
}

struct Offset {
    double dx, dy, distance;
};

// Candidate moves nearest first, out to 150 pixels across and 100 up or down.
const std::vector<Offset>& candidates() {
    static const std::vector<Offset> all = [] {
        std::vector<Offset> v;
        for (int i = -50; i <= 50; ++i)
            for (int j = -33; j <= 33; ++j)
                if (i != 0 || j != 0) v.push_back({3.0 * i, 3.0 * j, std::hypot(3.0 * i, 3.0 * j)});
        std::stable_sort(v.begin(), v.end(), [](const Offset& a, const Offset& b) { return a.distance < b.distance; });
        return v;
    }();
    return all;
}

// A move up to this far reads as the same place; farther ones get a leader.
constexpr double kNear = 24;

// ---------------------------------------------------------------------------
// Reading the document

std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t from = at + key.size(), end = tag.find('"', from);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(tag.substr(from, end - from));
}

double number_attribute(std::string_view tag, std::string_view name, double fallback = 0) {
    const std::optional<std::string> v = attribute(tag, name);
    return v ? std::atof(v->c_str()) : fallback;
}

// The numbers of a path's data or a points list, with its command letters.
std::vector<LineSegment> path_segments(std::string_view d, double tx, double ty) {
    std::vector<LineSegment> out;
    std::optional<std::pair<double, double>> last, start;
    char command = 'M';
    std::size_t i = 0, curve_point = 0;
    while (i < d.size()) {
        const char c = d[i];
        if (c == ' ' || c == ',') {
            ++i;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c))) {
            command = c;
            curve_point = 0;
            ++i;
            if (c == 'Z' || c == 'z') {
                if (last && start) out.push_back({last->first, last->second, start->first, start->second});
                last = start;
            } else if (c != 'M' && c != 'L' && c != 'C') {
                return out;  // arcs and relative moves: what was read so far
            }
            continue;
        }
        char* end = nullptr;
        const double x = std::strtod(d.data() + i, &end);
        std::size_t j = static_cast<std::size_t>(end - d.data());
        if (j == i) return out;
        while (j < d.size() && (d[j] == ',' || d[j] == ' ')) ++j;
        const double y = std::strtod(d.data() + j, &end);
        if (static_cast<std::size_t>(end - d.data()) == j) return out;
        i = static_cast<std::size_t>(end - d.data());
        const std::pair<double, double> p{x + tx, y + ty};
        if (command == 'C' && ++curve_point % 3 != 0) continue;  // a curve's end point only
        if (command == 'M') {
            start = p;
            command = 'L';
        } else if (last) {
            out.push_back({last->first, last->second, p.first, p.second});
        }
        last = p;
    }
    return out;
}

struct TextElement {
    std::size_t tag_begin = 0, tag_end = 0;  // the opening tag
    std::optional<std::pair<std::size_t, std::size_t>> plate;  // a backing rect just before it
    std::string tag;
    LabelBox box;
    double tx = 0, ty = 0;
    bool fixed = false;
    bool marker = false;  // the marked point's label: placed first
    std::optional<LabelBox> room;  // the cell or frame it is written in
    std::optional<LabelBox> mark;  // the point it names: where its leader starts
    std::optional<std::pair<double, double>> names;  // the point its builder says it names
    std::optional<std::size_t> own;  // a plated label's line
    std::size_t content_end = 0;  // where its text ends (its closing tag)
    std::string content;
    TextStyle style;
    std::string anchor;
};

// A drawn line (a path, a line, a ring, a frame) and where to mark its tag.
struct LineElement {
    std::size_t attribute_at = 0;  // where an attribute goes in its opening tag
    std::vector<LineSegment> segments;
    std::optional<Ring> ring;
    double tx = 0, ty = 0;
};

struct Group {
    double tx = 0, ty = 0;
    bool key = false;
};

std::string replace_number(std::string tag, std::string_view name, double value) {
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string::npos) return tag;
    const std::size_t from = at + key.size(), end = tag.find('"', from);
    return tag.substr(0, from) + svg_num1(value) + tag.substr(end);
}

}  // namespace

bool boxes_meet(const LabelBox& a, const LabelBox& b, double gap) {
    return a.x0 < b.x1 + gap && b.x0 < a.x1 + gap && a.y0 < b.y1 + gap && b.y0 < a.y1 + gap;
}

bool meets_hard(const LabelBoard& board, const LabelBox& box) {
    // Texts keep a letter's breadth of air between them so they never read as one.
    for (const LabelBox& b : board.texts)
        if (boxes_meet(box, b, 4)) return true;
    for (const auto* list : {&board.legends, &board.marks})
        for (const LabelBox& b : *list)
            if (boxes_meet(box, b, 1.5)) return true;
    return false;
}

namespace {

// The line a plated label lies on: the one passing nearest its middle.
std::optional<std::size_t> own_line(const LabelBoard& board, const LabelBox& box) {
    std::optional<std::size_t> own;
    double nearest = 0;
    const double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    for (const LineSegment& s : board.lines) {
        if (!segment_meets(s, box)) continue;
        const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((cx - s.x0) * dx + (cy - s.y0) * dy) / len2, 0.0, 1.0) : 0.0;
        const double d = std::hypot(s.x0 + t * dx - cx, s.y0 + t * dy - cy);
        if (!own || d < nearest) {
            own = s.owner;
            nearest = d;
        }
    }
    return own;
}

// `own`: for a plated label, the one line it may lie on.
bool meets_lines(const LabelBoard& board, const LabelBox& box, bool plated, bool dashed_too,
                 std::optional<std::size_t> own = std::nullopt) {
    // Strokes are up to 6 px wide (the heaviest streams): the box keeps that clear of their centre lines.
    const LabelBox wide{box.x0 - 3, box.y0 - 3, box.x1 + 3, box.y1 + 3};
    // A plated label (an edge's length) lies on its own line: one line, not two.
    if (plated && !own) own = own_line(board, box);
    for (const LineSegment& s : board.lines)
        if ((dashed_too || !s.dashed) && segment_meets(s, wide) && (!plated || s.owner != own)) return true;
    // Hairlines are thin, but a text that touches a frame reads as cut by it.
    const LabelBox near{box.x0 - 2, box.y0 - 2, box.x1 + 2, box.y1 + 2};
    for (const LineSegment& s : board.edges)
        if (segment_meets(s, near)) return true;
    for (const Ring& r : board.rings)
        if ((dashed_too || !r.dashed) && ring_meets(r, plated ? box : wide)) return true;
    return false;
}

}  // namespace

bool meets_line(const LabelBoard& board, const LabelBox& box, bool plated) {
    return meets_lines(board, box, plated, true);
}

Placement place_label(const LabelBoard& board, const LabelBox& box, bool plated,
                      std::optional<std::size_t> own, std::optional<LabelBox> room) {
    // Inside its room by a pixel, so that its border does not touch the text.
    const LabelBox area = room ? LabelBox{std::max(room->x0 + 1, board.canvas.x0), std::max(room->y0 + 1, board.canvas.y0),
                                          std::min(room->x1 - 1, board.canvas.x1), std::min(room->y1 - 1, board.canvas.y1)}
                               : board.canvas;
    // A label that runs out of its room must move as one that meets a text.
    const bool hard = meets_hard(board, box) || (room && !within(box, area));
    if (plated && !own) own = own_line(board, box);
    if (!hard && !meets_lines(board, box, plated, true, own)) return {};
    // Best first: clear of every line near where it stood; clear of the
    // solid ones near (a dashed reference line or ring gives way); clear
    // far off, with a leader; clear of the solid ones far off; then, for a
    // label that meets a text or a mark, any free place.
    std::optional<Offset> near_solid_clear, near_hard_free, far_clear, far_solid_clear, far_hard_free;
    if (!hard && !meets_lines(board, box, plated, false, own)) near_solid_clear = Offset{0, 0, 0};
    for (const Offset& o : candidates()) {
        if (o.distance > kNear && near_solid_clear) break;
        const LabelBox b = moved(box, o.dx, o.dy);
        if (!within(b, area) || meets_hard(board, b)) continue;
        const bool solid_clear = !meets_lines(board, b, plated, false, own);
        // Moved off its own line, a plated label would name another.
        if (plated && own && own_line(board, b) != own) continue;
        const bool clear = solid_clear && !meets_lines(board, b, plated, true, own);
        if (o.distance <= kNear) {
            if (clear) return {o.dx, o.dy, false};
            if (solid_clear && !near_solid_clear) near_solid_clear = o;
            if (!near_hard_free) near_hard_free = o;
        } else if (clear) {
            far_clear = o;
            break;
        } else {
            if (solid_clear && !far_solid_clear) far_solid_clear = o;
            if (!far_hard_free) far_hard_free = o;
        }
    }
    // A line through a label hides both: a clear place, however far, is better.
    if (near_solid_clear) return {near_solid_clear->dx, near_solid_clear->dy, false};
    if (far_clear) return {far_clear->dx, far_clear->dy, true};
    if (far_solid_clear) return {far_solid_clear->dx, far_solid_clear->dy, true};
    if (!hard) return {};  // no clear place at all: it stays, and the lines give way
    if (near_hard_free) return {near_hard_free->dx, near_hard_free->dy, false};
    if (far_hard_free) return {far_hard_free->dx, far_hard_free->dy, true};
    return {};
}

std::size_t drawing_meeting(std::string_view fragment, const LabelBox& box) {
    std::size_t n = 0;
    for (std::size_t at = fragment.find('<'); at != std::string_view::npos; at = fragment.find('<', at + 1)) {
        const std::size_t end = fragment.find('>', at);
        if (end == std::string_view::npos) break;
        const std::string_view tag = fragment.substr(at, end - at + 1);
        if (tag.starts_with("<path ")) {
            for (const LineSegment& s : path_segments(attribute(tag, "d").value_or(""), 0, 0)) n += segment_meets(s, box);
        } else if (tag.starts_with("<circle ")) {
            const double cx = number_attribute(tag, "cx"), cy = number_attribute(tag, "cy"), r = number_attribute(tag, "r");
            n += r > 16 ? ring_meets({cx, cy, r}, box) : boxes_meet({cx - r, cy - r, cx + r, cy + r}, box, 0);
        }
    }
    return n;
}

namespace {

// The smallest frame or cell that holds the middle of a label.
std::optional<LabelBox> smallest_room_around(const std::vector<LabelBox>& rooms, const LabelBox& box) {
    const double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    std::optional<LabelBox> best;
    for (const LabelBox& r : rooms) {
        if (!(cx > r.x0 && cx < r.x1 && cy > r.y0 && cy < r.y1)) continue;
        if (!best || (r.x1 - r.x0) * (r.y1 - r.y0) < (best->x1 - best->x0) * (best->y1 - best->y0)) best = r;
    }
    return best;
}

// The mark a label names: the nearest one to where its builder wrote it,
// when that is close (a label stands a few pixels beside its point).
std::optional<LabelBox> mark_named(const std::vector<LabelBox>& marks, const LabelBox& box) {
    constexpr double kBeside = 16;
    std::optional<LabelBox> best;
    double nearest = kBeside;
    for (const LabelBox& m : marks) {
        const double gx = std::max({0.0, m.x0 - box.x1, box.x0 - m.x1}), gy = std::max({0.0, m.y0 - box.y1, box.y0 - m.y1});
        const double d = std::hypot(gx, gy);
        if (d <= nearest) {
            nearest = d;
            best = m;
        }
    }
    return best;
}

// The mark whose centre is at a point a builder named.
std::optional<LabelBox> mark_at(const std::vector<LabelBox>& marks, std::pair<double, double> at) {
    std::optional<LabelBox> best;
    double nearest = 2;
    for (const LabelBox& m : marks) {
        const double d = std::hypot((m.x0 + m.x1) / 2 - at.first, (m.y0 + m.y1) / 2 - at.second);
        if (d <= nearest) {
            nearest = d;
            best = m;
        }
    }
    return best;
}

double box_gap(const LabelBox& m, const LabelBox& box) {
    return std::hypot(std::max({0.0, m.x0 - box.x1, box.x0 - m.x1}), std::max({0.0, m.y0 - box.y1, box.y0 - m.y1}));
}

// Whether another mark lies nearer the placed label than its own does.
bool nearer_mark_than(const std::vector<LabelBox>& marks, const LabelBox& own, const LabelBox& placed) {
    const double mine = box_gap(own, placed);
    for (const LabelBox& m : marks) {
        const bool same = m.x0 == own.x0 && m.y0 == own.y0 && m.x1 == own.x1 && m.y1 == own.y1;
        if (!same && box_gap(m, placed) + 1 < mine) return true;
    }
    return false;
}

// Where a leader starts: on the mark's edge facing the label.
std::pair<double, double> leader_start(const LabelBox& mark, const LabelBox& placed) {
    const double mx = (mark.x0 + mark.x1) / 2, my = (mark.y0 + mark.y1) / 2;
    const double px = std::clamp(mx, placed.x0, placed.x1), py = std::clamp(my, placed.y0, placed.y1);
    const double dx = px - mx, dy = py - my, len = std::hypot(dx, dy);
    // Half the mark's smaller side: a disc's radius, so the line meets its rim.
    const double r = std::min(mark.x1 - mark.x0, mark.y1 - mark.y0) / 2;
    if (len <= r) return {mx, my};
    return {mx + dx / len * r, my + dy / len * r};
}

}  // namespace

std::string place_figure_labels(std::string_view svg) {
    LabelBoard board;
    {
        const std::size_t root_end = svg.find('>');
        const std::string_view root = svg.substr(0, root_end);
        board.canvas = {2, 2, number_attribute(root, "width", 520) - 2, number_attribute(root, "height", 340) - 2};
    }
    std::vector<TextElement> texts;
    std::vector<LineElement> line_elements;
    // Where an attribute goes: before the end of the opening tag (and its "/").
    auto attribute_place = [&](std::size_t end) { return svg[end - 1] == '/' ? end - 1 : end; };
    std::vector<Group> groups{Group{}};
    std::optional<std::pair<std::size_t, std::size_t>> last_plate;
    std::size_t last_end = std::string_view::npos;
    // The answer's marked point, drawn just before its label (which names it).
    std::optional<std::pair<double, double>> marked_point;
    std::size_t marked_end = std::string_view::npos;
    // An edge's length is written as its path, a plate, the text: the path
    // before a plate is the line the plated text names.
    std::optional<std::size_t> last_line, plate_line;
    std::vector<LabelBox> discs;  // the small circles among the marks
    std::vector<LabelBox> rooms;  // frames and cells
    for (std::size_t at = svg.find('<'); at != std::string_view::npos; at = svg.find('<', at + 1)) {
        const std::size_t end = svg.find('>', at);
        if (end == std::string_view::npos) break;
        const std::string_view tag = svg.substr(at, end - at + 1);
        const Group& g = groups.back();
        auto starts = [&](std::string_view name) {
            return tag.substr(0, name.size()) == name &&
                   (tag.size() == name.size() || tag[name.size()] == ' ' || tag[name.size()] == '>' ||
                    tag[name.size()] == '/');
        };
        const std::string cls = attribute(tag, "class").value_or("");
        const bool dashed = attribute(tag, "stroke-dasharray").has_value();
        if (starts("<clipPath")) {
            const std::size_t close = svg.find("</clipPath>", at);
            if (close == std::string_view::npos) break;
            at = close;
            continue;
        }
        if (starts("<g")) {
            Group inner = g;
            if (const auto t = attribute(tag, "transform"); t && t->rfind("translate(", 0) == 0) {
                char* rest = nullptr;
                inner.tx += std::strtod(t->c_str() + 10, &rest);
                if (*rest == ',' || *rest == ' ') inner.ty += std::strtod(rest + 1, nullptr);
            }
            inner.key = inner.key || cls == "qvp-key";
            if (tag[tag.size() - 2] != '/') groups.push_back(inner);
        } else if (starts("</g")) {
            if (groups.size() > 1) groups.pop_back();
        } else if (starts("<text")) {
            const std::size_t close = svg.find("</text>", end);
            if (close == std::string_view::npos) break;
            TextElement t;
            t.tag_begin = at;
            t.tag_end = end + 1;
            t.tag = std::string(tag);
            t.tx = g.tx;
            t.ty = g.ty;
            // A label that says which point it names ("data-mark" with the
            // point's x and y) has its leader from that point; the attribute
            // is for this pass alone.
            if (const std::size_t m = t.tag.find(" data-mark=\""); m != std::string::npos) {
                const std::size_t q = t.tag.find('"', m + 12);
                char* rest = nullptr;
                const double mx = std::strtod(t.tag.c_str() + m + 12, &rest);
                const double my = std::strtod(rest, nullptr);
                t.names = std::make_pair(mx + g.tx, my + g.ty);
                t.tag.erase(m, q + 1 - m);
            }
            if (last_plate && last_end == at) {
                t.plate = last_plate;
                t.own = plate_line;
            }
            TextStyle style = text_style_of_class(cls);
            if (const auto s = attribute(tag, "style"); s && s->rfind("font-size:", 0) == 0)
                style.size = std::atof(s->c_str() + 10);
            const double x = number_attribute(tag, "x") + g.tx, y = number_attribute(tag, "y") + g.ty;
            t.content_end = close;
            t.content = std::string(svg.substr(end + 1, close - end - 1));
            t.style = style;
            t.anchor = attribute(tag, "text-anchor").value_or("start");
            t.box = text_box(decoded(t.content), style, x, y, t.anchor);
            const bool turned = attribute(tag, "transform").has_value();
            t.marker = cls == "qvp-mt";
            if (t.marker && !t.names && marked_point && marked_end == at) t.names = marked_point;
            t.fixed = turned || g.key || cls == "qvp-t" || cls == "qvp-l" || y - g.ty <= 42;
            if (!turned) texts.push_back(t);
            at = close;
            last_end = close + 7;
            continue;
        } else if (starts("<circle")) {
            const double cx = number_attribute(tag, "cx") + g.tx, cy = number_attribute(tag, "cy") + g.ty,
                         r = number_attribute(tag, "r");
            const LabelBox b{cx - r, cy - r, cx + r, cy + r};
            if (g.key) {
                board.legends.push_back(b);
            } else if (r <= 16) {
                board.marks.push_back(b);
                discs.push_back(b);
                if (cls == "qvp-m") {
                    marked_point = std::make_pair(cx, cy);
                    marked_end = end + 1;
                }
            } else {
                board.rings.push_back({cx, cy, r, dashed});
                line_elements.push_back({attribute_place(end), {}, Ring{cx, cy, r, dashed}, g.tx, g.ty});
            }
        } else if (starts("<rect")) {
            const double x = number_attribute(tag, "x") + g.tx, y = number_attribute(tag, "y") + g.ty;
            const LabelBox b{x, y, x + number_attribute(tag, "width"), y + number_attribute(tag, "height")};
            if (g.key) board.legends.push_back(b);
            else if (cls.rfind("qvp-b", 0) == 0 && cls.size() <= 6) board.marks.push_back(b);  // a bar
            if (cls == "qvp-f" && !g.key) rooms.push_back(b);
            if (cls == "qvp-f") {  // the plot's frame: its edges are lines
                LineElement frame{attribute_place(end), {}, std::nullopt, g.tx, g.ty};
                for (const LineSegment& e : {LineSegment{b.x0, b.y0, b.x1, b.y0}, LineSegment{b.x1, b.y0, b.x1, b.y1},
                                             LineSegment{b.x0, b.y1, b.x1, b.y1}, LineSegment{b.x0, b.y0, b.x0, b.y1}}) {
                    board.edges.push_back(e);
                    frame.segments.push_back(e);
                }
                line_elements.push_back(std::move(frame));
            }
            last_plate = cls == "qvp-ka" ? std::optional(std::make_pair(at, end + 1)) : std::nullopt;
            plate_line = cls == "qvp-ka" && last_end == at ? last_line : std::nullopt;
            last_end = end + 1;
            last_line.reset();
            continue;
        } else if (starts("<path") && !g.key && (cls.rfind("qvp-d", 0) == 0 || cls == "qvp-m" || cls == "qvp-kd")) {
            // A filled symbol (an arrow's head): its bounding box, when it is small enough to be one.
            const std::vector<LineSegment> outline = path_segments(attribute(tag, "d").value_or(""), g.tx, g.ty);
            if (!outline.empty()) {
                LabelBox b{outline[0].x0, outline[0].y0, outline[0].x0, outline[0].y0};
                for (const LineSegment& s : outline)
                    for (const auto& [x, y] : {std::pair{s.x0, s.y0}, std::pair{s.x1, s.y1}}) {
                        b.x0 = std::min(b.x0, x);
                        b.y0 = std::min(b.y0, y);
                        b.x1 = std::max(b.x1, x);
                        b.y1 = std::max(b.y1, y);
                    }
                if (b.x1 - b.x0 <= 40 && b.y1 - b.y0 <= 40) board.marks.push_back(b);
            }
        } else if (starts("<path") && !g.key && (cls.rfind("qvp-c", 0) == 0 || cls == "qvp-k" || cls == "qvp-f")) {
            LineElement path{attribute_place(end), path_segments(attribute(tag, "d").value_or(""), g.tx, g.ty),
                             std::nullopt, g.tx, g.ty};
            for (LineSegment s : path.segments) {
                s.owner = line_elements.size();
                s.dashed = dashed;
                board.lines.push_back(s);
            }
            line_elements.push_back(std::move(path));
            last_plate.reset();
            last_line = line_elements.size() - 1;
            last_end = end + 1;
            continue;
        } else if (starts("<line") && !g.key && cls != "qvp-g") {
            const LineSegment s{number_attribute(tag, "x1") + g.tx, number_attribute(tag, "y1") + g.ty,
                                number_attribute(tag, "x2") + g.tx, number_attribute(tag, "y2") + g.ty,
                                line_elements.size(), dashed};
            board.lines.push_back(s);
            line_elements.push_back({attribute_place(end), {s}, std::nullopt, g.tx, g.ty});
        }
        last_plate.reset();
        last_line.reset();
        last_end = std::string_view::npos;
    }
    // A label written inside its own disc (a node's number) stays there.
    for (TextElement& t : texts) {
        const double cx = (t.box.x0 + t.box.x1) / 2, cy = (t.box.y0 + t.box.y1) / 2;
        for (const LabelBox& m : discs)
            if (cx > m.x0 && cx < m.x1 && cy > m.y0 && cy < m.y1 && t.box.x1 - t.box.x0 <= m.x1 - m.x0) t.fixed = true;
    }
    for (const TextElement& t : texts)
        if (t.fixed) board.texts.push_back(t.box);
    for (TextElement& t : texts) {
        if (t.fixed) continue;
        t.room = smallest_room_around(rooms, t.box);
        t.mark = t.names ? mark_at(board.marks, *t.names) : mark_named(board.marks, t.box);
    }

    struct Edit {
        std::size_t begin, end;
        std::string text;
    };
    std::vector<Edit> edits;
    std::vector<LabelBox> gaps;  // where lines are cut for a label
    // The marked point's label first: it names the answer; the others give way.
    std::vector<TextElement*> order;
    for (TextElement& t : texts) {
        if (!t.fixed && t.marker) order.push_back(&t);
        if (t.fixed && t.names) edits.push_back({t.tag_begin, t.tag_end, t.tag});
    }
    for (TextElement& t : texts)
        if (!t.fixed && !t.marker) order.push_back(&t);
    for (TextElement* tp : order) {
        TextElement& t = *tp;
        Placement p = place_label(board, t.box, t.plate.has_value(), t.own, t.room);
        // The marked point's label ("v = 1.5 at x = 2") that finds no place
        // clear of the lines whole keeps its value alone, when that does.
        if (const std::size_t at = t.content.find(" at "); t.marker && at != std::string::npos &&
                                                           meets_line(board, moved(t.box, p.dx, p.dy), false)) {
            const double x = number_attribute(t.tag, "x") + t.tx, y = number_attribute(t.tag, "y") + t.ty;
            const LabelBox shorter = text_box(decoded(t.content.substr(0, at)), t.style, x, y, t.anchor);
            const Placement q = place_label(board, shorter, false, std::nullopt, t.room);
            const LabelBox b = moved(shorter, q.dx, q.dy);
            if (!meets_line(board, b, false) && !meets_hard(board, b)) {
                edits.push_back({t.tag_end, t.content_end, t.content.substr(0, at)});
                t.box = shorter;
                p = q;
            }
        }
        const LabelBox placed = moved(t.box, p.dx, p.dy);
        board.texts.push_back(placed);
        // Where no clear place is near, the label keeps its place and the
        // lines it meets are cut around it.
        if (meets_line(board, placed, false)) gaps.push_back({placed.x0 - 1.5, placed.y0 - 1.5, placed.x1 + 1.5, placed.y1 + 1.5});
        // A label that came to stand nearer another point than its own reads
        // as that one's: a leader says which it names.
        const bool astray = t.names && t.mark && nearer_mark_than(board.marks, *t.mark, placed);
        // One that stands far from its point, wherever its builder put it
        // (centred over a plot too narrow beside the point), is joined to it.
        const bool far = t.mark && box_gap(*t.mark, placed) > kNear;
        if (p.dx == 0 && p.dy == 0 && !astray && !far) {
            if (t.names) edits.push_back({t.tag_begin, t.tag_end, t.tag});
            continue;
        }
        if (astray || far) p.leader = true;
        std::string tag = replace_number(t.tag, "x", number_attribute(t.tag, "x") + p.dx);
        tag = replace_number(tag, "y", number_attribute(t.tag, "y") + p.dy);
        std::string before;
        // A leader from the mark the label names to the nearest point of
        // where it is; a label that names no mark gets none (a line ending
        // in empty space points at nothing).
        if (p.leader && t.mark) {
            const auto [ox, oy] = leader_start(*t.mark, placed);
            const double lx = std::clamp(ox, placed.x0, placed.x1), ly = std::clamp(oy, placed.y0, placed.y1);
            before = "<path class=\"qvp-f\" d=\"M" + svg_num1(ox - t.tx) + "," + svg_num1(oy - t.ty) + " L" +
                     svg_num1(lx - t.tx) + "," + svg_num1(ly - t.ty) + "\"/>";
            board.lines.push_back({ox, oy, lx, ly, line_elements.size() + edits.size() + 1});
        }
        if (t.plate) {
            const std::string_view plate = svg.substr(t.plate->first, t.plate->second - t.plate->first);
            std::string shifted = replace_number(std::string(plate), "x", number_attribute(plate, "x") + p.dx);
            shifted = replace_number(shifted, "y", number_attribute(plate, "y") + p.dy);
            edits.push_back({t.plate->first, t.plate->second, before + shifted});
            before.clear();
        }
        edits.push_back({t.tag_begin, t.tag_end, before + tag});
    }
    if (!gaps.empty()) {
        // One mask per group offset: the whole plane shown, the gaps hidden.
        std::string id = "qv";
        if (const auto labelled = attribute(svg.substr(0, svg.find('>')), "aria-labelledby");
            labelled && labelled->size() > 2)
            id = labelled->substr(0, labelled->size() - 2);
        std::vector<std::pair<double, double>> offsets;
        for (const LineElement& e : line_elements) {
            const bool cut = std::any_of(gaps.begin(), gaps.end(), [&](const LabelBox& gap) {
                if (e.ring) return ring_meets(*e.ring, gap);
                return std::any_of(e.segments.begin(), e.segments.end(),
                                   [&](const LineSegment& s) { return segment_meets(s, gap); });
            });
            if (!cut) continue;
            const auto offset = std::make_pair(e.tx, e.ty);
            std::size_t k = std::find(offsets.begin(), offsets.end(), offset) - offsets.begin();
            if (k == offsets.size()) offsets.push_back(offset);
            edits.push_back({e.attribute_at, e.attribute_at, " mask=\"url(#" + id + "-gap" + std::to_string(k) + ")\""});
        }
        std::string masks;
        constexpr std::string_view kPlane = "x=\"-10000\" y=\"-10000\" width=\"20000\" height=\"20000\"";
        for (std::size_t k = 0; k < offsets.size(); ++k) {
            masks += "<mask id=\"" + id + "-gap" + std::to_string(k) + "\" maskUnits=\"userSpaceOnUse\" " +
                     std::string(kPlane) + "><rect " + std::string(kPlane) + " fill=\"white\"/>";
            for (const LabelBox& gap : gaps)
                masks += "<rect x=\"" + svg_num1(gap.x0 - offsets[k].first) + "\" y=\"" +
                         svg_num1(gap.y0 - offsets[k].second) + "\" width=\"" + svg_num1(gap.x1 - gap.x0) +
                         "\" height=\"" + svg_num1(gap.y1 - gap.y0) + "\" rx=\"2\" fill=\"black\"/>";
            masks += "</mask>";
        }
        const std::size_t close = svg.rfind("</svg>");
        if (!masks.empty() && close != std::string_view::npos) edits.push_back({close, close, masks});
    }
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    std::string out;
    out.reserve(svg.size() + 64 * edits.size());
    std::size_t from = 0;
    for (const Edit& e : edits) {
        out += svg.substr(from, e.begin - from);
        out += e.text;
        from = e.end;
    }
    out += svg.substr(from);
    return out;
}

}  // namespace qv
