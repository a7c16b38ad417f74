// Checks every figure test makes of an SVG document: it parses as XML, it
// renders through librsvg, and it matches its stored copy under
// qv-engine/tests/fixtures/figures.
//
// QV_UPDATE_FIGURES=1 rewrites the stored documents; QV_FIGURE_PNG_DIR=<dir>
// writes each rendered figure there as a PNG to look at.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>
#include <libxml/parser.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fixture_files.hpp"
#include "qv-engine/src/figures/figure.hpp"

namespace qv_test {

// The document's own height and width are read from its root's attributes.
inline double document_height(const std::string& svg) {
    const std::size_t at = svg.find("height=\"");
    return at == std::string::npos ? 340 : std::atof(svg.c_str() + at + 8);
}
inline double document_width(const std::string& svg) {
    const std::size_t at = svg.find(" width=\"");
    return at == std::string::npos ? 520 : std::atof(svg.c_str() + at + 8);
}

inline bool renders(const std::string& svg, const std::string& png_path) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return false;
    }
    const double height = document_height(svg), width = document_width(svg);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    RsvgRectangle viewport{0, 0, width, height};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (ok && !png_path.empty()) cairo_surface_write_to_png(surface, png_path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    if (error) g_error_free(error);
    return ok;
}

inline bool parses_as_xml(const std::string& svg) {
    xmlDocPtr doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "figure.svg", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return false;
    xmlFreeDoc(doc);
    return true;
}

// Compares each figure with its stored copy (named by its slug, or by
// name_prefix and the slug) and checks it parses and renders.
inline void check_documents(const std::vector<qv::Figure>& figures, const std::string& name_prefix = "") {
    const char* png_dir = std::getenv("QV_FIGURE_PNG_DIR");
    for (const qv::Figure& f : figures) {
        SCOPED_TRACE(f.slug);
        const std::string stem = name_prefix + f.slug;
        EXPECT_TRUE(parses_as_xml(f.svg));
        EXPECT_TRUE(renders(f.svg, png_dir ? std::string(png_dir) + "/" + stem + ".png" : ""));
        const std::string name = "figures/" + stem + ".svg";
        if (std::getenv("QV_UPDATE_FIGURES")) {
            std::ofstream(fixture_path(name), std::ios::binary) << f.svg;
            continue;
        }
        EXPECT_EQ(f.svg, read_fixture(name));
    }
}

}  // namespace qv_test
