// The texts of the figures as the window renders them: every figure (the
// model's and the engine's) of every worked example is laid out by librsvg
// with the figure fonts, and no two texts may overlap, no text may cross the
// legend or be crossed by a line, and every number follows the figures' one
// rule: plain digits from 1e-4 up to a million, a power of ten ("1.5×10⁶")
// beyond, never the e form. Their colours stand out from the card.
//
// QV_LABEL_REPORT=1 prints every collision instead of stopping at the first
// of each figure.
#include <gtest/gtest.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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

struct Text {
    std::string content;
    Box box;
    bool in_legend = false;
};

struct Measured {
    std::vector<Text> texts;
    std::vector<Box> legends;
};

// Gives each text and legend group an id and asks the renderer for its ink
// rectangle in the figure's own pixels.
Measured measure(const std::string& svg) {
    std::string tagged;
    std::vector<std::string> contents;
    std::vector<bool> in_legend;
    std::size_t legends = 0, legend_end = 0;
    for (std::size_t at = 0;;) {
        const std::size_t t = svg.find("<text", at), g = svg.find("<g class=\"qvp-key\"", at);
        const std::size_t next = std::min(t, g);
        if (next == std::string::npos) {
            tagged += svg.substr(at);
            break;
        }
        tagged += svg.substr(at, next - at);
        if (next == t) {
            const std::size_t open_end = svg.find('>', t), close = svg.find("</text>", t);
            contents.push_back(svg.substr(open_end + 1, close - open_end - 1));
            in_legend.push_back(t < legend_end);
            tagged += "<text id=\"qvlabel" + std::to_string(contents.size() - 1) + "\"";
            at = t + 5;
        } else {
            tagged += "<g id=\"qvkey" + std::to_string(legends++) + "\"";
            legend_end = svg.find("</g>", g);
            at = g + 2;
        }
    }
    Measured m;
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
    for (std::size_t i = 0; i < contents.size(); ++i)
        if (const auto b = box_of("qvlabel" + std::to_string(i))) m.texts.push_back({contents[i], *b, in_legend[i]});
    for (std::size_t i = 0; i < legends; ++i)
        if (const auto b = box_of("qvkey" + std::to_string(i))) m.legends.push_back(*b);
    g_object_unref(handle);
    return m;
}

// The classes of strokes without a fill (the document's style sheet says
// which): curves, rings, frames, leaders. Grid lines are left out: faint
// furniture that a label may sit on.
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

// The document without its texts, and, when `lines` is false, without its
// stroked lines as well.
std::string without(const std::string& svg, bool lines) {
    const std::set<std::string> strokes = stroke_classes(svg);
    auto is_line = [&](const std::string& tag) {
        const std::size_t c = tag.find(" class=\"");
        const std::string cls = c == std::string::npos ? "" : tag.substr(c + 8, tag.find('"', c + 8) - c - 8);
        if (cls == "qvp-g") return false;
        return tag.rfind("<line", 0) == 0 || tag.find(" fill=\"none\"") != std::string::npos || strokes.count(cls) > 0;
    };
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t open = svg.find('<', at);
        if (open == std::string::npos) {
            out += svg.substr(at);
            return out;
        }
        out += svg.substr(at, open - at);
        const std::size_t end = svg.find('>', open);
        const std::string tag = svg.substr(open, end - open + 1);
        const std::size_t name_end = tag.find_first_of(" />", 1);
        const std::string name = tag.substr(1, name_end - 1);
        const bool drop = name == "text" || (!lines && (name == "path" || name == "line" || name == "polyline" ||
                                                        name == "circle" || name == "rect" || name == "ellipse") &&
                                                 is_line(tag));
        if (!drop) {
            out += tag;
            at = end + 1;
        } else if (tag[tag.size() - 2] == '/') {
            at = end + 1;
        } else {
            at = svg.find("</" + name + ">", end) + name.size() + 3;
        }
    }
}

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};

Pixels render(const std::string& svg) {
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
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return p;
}

// Pixels inside a text's ink box (less a pixel's margin, where a leader
// line ends) that a line changes visibly: the lines drawn under the text.
std::size_t line_pixels_under(const Pixels& with_lines, const Pixels& without_lines, const Box& box) {
    if (with_lines.argb.size() != without_lines.argb.size()) return 0;
    std::size_t n = 0;
    const int x0 = std::max(0, static_cast<int>(std::ceil(box.x0 + 1))),
              x1 = std::min(with_lines.width, static_cast<int>(std::floor(box.x1 - 1)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(box.y0 + 1))),
              y1 = std::min(with_lines.height, static_cast<int>(std::floor(box.y1 - 1)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t a = with_lines.argb[static_cast<std::size_t>(y) * with_lines.width + x],
                                b = without_lines.argb[static_cast<std::size_t>(y) * with_lines.width + x];
            int most = 0;
            for (int shift = 0; shift < 32; shift += 8)
                most = std::max(most, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
            n += most > 64;
        }
    return n;
}

// A number written in the e form (figure texts use a power of ten), or
// with a power of ten though it lies between 1e-4 and a million.
std::optional<std::string> exponent_out_of_rule(const std::string& text) {
    static const std::regex e_form(R"(\d(\.\d+)?e[-+]?\d+)");
    static const std::regex power("\u00d710((?:\u207b)?)((?:\u2070|\u00b9|\u00b2|\u00b3|\u2074|\u2075|\u2076|\u2077|\u2078|\u2079)+)");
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

TEST(FigureLabels, WorkedExampleTextsStandApart) {
    ASSERT_TRUE(force_figure_fonts());
    const bool report = std::getenv("QV_LABEL_REPORT") != nullptr;
    std::size_t figures = 0;
    {
        for (const qv::Figure& f : shown_example_figures()) {
            SCOPED_TRACE(f.slug);
            figures += f.slug.find("-live-") == std::string::npos;
            const Measured m = measure(f.svg);
            if (const char* dump = std::getenv("QV_LABEL_DUMP"); dump && f.slug == dump)
                for (const Text& t : m.texts)
                    std::printf("%7.1f %7.1f %7.1f %7.1f %s\n", t.box.x0, t.box.y0, t.box.x1, t.box.y1, t.content.c_str());
            EXPECT_FALSE(m.texts.empty());
            bool clear = true;
            const Pixels lines = render(without(f.svg, true)), bare = render(without(f.svg, false));
            for (std::size_t i = 0; i < m.texts.size() && (clear || report); ++i) {
                const Text& a = m.texts[i];
                if (const auto e = exponent_out_of_rule(a.content))
                    ADD_FAILURE() << "\"" << a.content << "\" writes " << *e << " against the number rule";
                for (std::size_t j = i + 1; j < m.texts.size(); ++j)
                    if (overlap(a.box, m.texts[j].box)) {
                        ADD_FAILURE() << "\"" << a.content << "\" overlaps \"" << m.texts[j].content << "\"";
                        clear = false;
                    }
                if (const std::size_t n = line_pixels_under(lines, bare, a.box); n >= 3) {
                    ADD_FAILURE() << "\"" << a.content << "\" is crossed by a line (" << n << " pixels)";
                    clear = false;
                }
                for (const Box& key : m.legends)
                    if (!a.in_legend && overlap(a.box, key)) {
                        ADD_FAILURE() << "\"" << a.content << "\" crosses the legend";
                        clear = false;
                    }
            }
        }
    }
    EXPECT_EQ(figures, 94u);  // the model's own; the engine's come with them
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
