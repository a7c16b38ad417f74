// The texts of the model's figures as the window renders them: every figure
// of every worked example is laid out by librsvg with the figure fonts, and
// no two texts may overlap, no text may cross the legend, and no number
// below a million may be written with an exponent.
//
// QV_LABEL_REPORT=1 prints every collision instead of stopping at the first
// of each figure.
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "desktop/src/app/figures.hpp"
#include "geospatial-analytics/src/figures/figure_function.hpp"
#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/capability_requests.hpp"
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

// A number written with an exponent though it is below a million (and not
// tiny: below 1e-4 an exponent is the readable form).
std::optional<std::string> exponent_below_a_million(const std::string& text) {
    static const std::regex number(R"([-+]?\d+(\.\d+)?e[-+]?\d+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
        const double v = std::fabs(std::atof(it->str().c_str()));
        if (v < 1e6 && v >= 1e-4) return it->str();
    }
    return std::nullopt;
}

std::vector<qv::NamedInput> example_inputs(const qv::Procedure& p) {
    std::vector<qv::NamedInput> inputs;
    for (const qv::JsonMember& m : capability_requests::example_inputs(p.structured_example).members)
        inputs.push_back({m.key, qv::json_to_input_value(m.value)});
    return inputs;
}

TEST(FigureLabels, WorkedExampleTextsStandApart) {
    ASSERT_TRUE(force_figure_fonts());
    const bool report = std::getenv("QV_LABEL_REPORT") != nullptr;
    const qv::DomainModel& model = geo::domain_model();
    std::size_t figures = 0;
    for (const qv::Procedure& p : model.pack.procedures) {
        const std::vector<qv::NamedInput> inputs = example_inputs(p);
        const qv::EngineAnswer answer = qv::solve_capability(model, p.key, inputs, std::nullopt);
        const std::optional<std::string> target;
        qv::FigureRequest request{&model, p.key, &inputs, &answer, &target, 0, 400};
        for (const qv::Figure& f : geo::build_figures(request)) {
            SCOPED_TRACE(f.slug);
            ++figures;
            const Measured m = measure(f.svg);
            if (const char* dump = std::getenv("QV_LABEL_DUMP"); dump && f.slug == dump)
                for (const Text& t : m.texts)
                    std::printf("%7.1f %7.1f %7.1f %7.1f %s\n", t.box.x0, t.box.y0, t.box.x1, t.box.y1, t.content.c_str());
            EXPECT_FALSE(m.texts.empty());
            bool clear = true;
            for (std::size_t i = 0; i < m.texts.size() && (clear || report); ++i) {
                const Text& a = m.texts[i];
                if (const auto e = exponent_below_a_million(a.content))
                    ADD_FAILURE() << "\"" << a.content << "\" writes " << *e << " with an exponent";
                for (std::size_t j = i + 1; j < m.texts.size(); ++j)
                    if (overlap(a.box, m.texts[j].box)) {
                        ADD_FAILURE() << "\"" << a.content << "\" overlaps \"" << m.texts[j].content << "\"";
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
    EXPECT_EQ(figures, 94u);
}

}  // namespace
}  // namespace desk
