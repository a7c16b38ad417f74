/*
 * Measures text from fixed width tables, without loading a font. A UTF-8 string is split into code
 * points, each is given an advance width in font units, and the sum is scaled by the text size to
 * pixels. The box of a text is built on that width, shifted by its anchor and set around the
 * baseline. A layout first gets the style for a class and then passes it to the measuring
 * functions, which keep no state between calls.
 */
#include "qv-engine/src/figures/text_metrics.hpp"

#include <vector>

namespace qv {

namespace {

// Advance widths of DejaVu Sans and DejaVu Sans Bold for U+0020..U+007E, in
// font units of 2048 to the em; DejaVu Sans Mono advances 1233 for all.
constexpr unsigned short kSans[95] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,  1303, 1303, 1303,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087, 2048, 1401, 1405, 1430, 1577, 1294,
    1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612, 1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403,
    1251, 1403, 799,  690,  799,  1716, 1024, 1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186,
    569,  1995, 1298, 1253, 1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};
// Both tables are indexed by the character code minus 0x20, so the entries must stay in code order
// with none left out.
constexpr unsigned short kBold[95] = {
    713,  934,  1067, 1716, 1425, 2052, 1786, 627,  936,  936,  1071, 1716, 778,  850,  778,  748,  1425, 1425, 1425,
    1425, 1425, 1425, 1425, 1425, 1425, 1425, 819,  819,  1716, 1716, 1716, 1188, 2048, 1585, 1561, 1503, 1700, 1399,
    1399, 1681, 1714, 762,  762,  1587, 1305, 2038, 1714, 1741, 1501, 1741, 1577, 1475, 1397, 1663, 1585, 2259, 1579,
    1483, 1485, 936,  748,  936,  1716, 1024, 1024, 1382, 1466, 1214, 1466, 1389, 891,  1466, 1458, 702,  702,  1362,
    702,  2134, 1458, 1407, 1466, 1466, 1010, 1219, 979,  1458, 1335, 1892, 1321, 1335, 1192, 1458, 748,  1458, 1716};

// Widths for a character outside the ASCII tables, in the same font units.
struct Wide {
    char32_t c;
    unsigned short sans, bold;
};
// Searched from end to end, so the order is free. A character missing here is measured as wide as
// a digit, so add an entry when a figure starts using a new symbol.
constexpr Wide kWide[] = {{0xB0, 1024, 1024}, {0xB2, 821, 897},   {0xB3, 821, 897},   {0xB5, 1303, 1507},
                          {0xB7, 651, 778},   {0xD7, 1716, 1716}, {0x2212, 1716, 1716}, {0x2032, 465, 540},
                          {0x2033, 765, 915}, {0x3C3, 1298, 1595}, {0x3BB, 1212, 1296}, {0x3C6, 1351, 1602},
                          {0x2248, 1716, 1716}, {0x2192, 1716, 1716}, {0x2026, 2048, 2048}, {0x202F, 409, 409},
                          {0x2009, 409, 409}, {0x3B8, 1253, 1407}, {0x3B3, 1212, 1395}, {0x394, 1401, 1585},
                          {0x3C1, 1300, 1466}, {0x3BC, 1303, 1507}, {0xB1, 1716, 1716}, {0x2013, 1024, 1024},
                          {0x2014, 2048, 2048}};

// The lead byte sets the length and the following bytes add six bits each: C2 B0 gives 2, then 2 *
// 64 + 0x30 = 0xB0. Nothing is validated: a stray continuation byte counts as one character, and a
// sequence cut off at the end yields a value from the bytes present.
std::vector<char32_t> code_points(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        char32_t v = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < n && i + k < s.size(); ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(v);
        i += n;
    }
    return out;
}

}  // namespace

// Matches the whole string, so a list of several classes falls through to the default style.
TextStyle text_style_of_class(std::string_view cls) {
    if (cls == "qvp-t") return {FigureFont::Mono, 14};
    if (cls == "qvp-l") return {FigureFont::SansBold, 15};
    if (cls == "qvp-mt") return {FigureFont::MonoBold, 15};
    if (cls == "qvp-bt") return {FigureFont::SansBold, 13};
    if (cls == "qvp-lt") return {FigureFont::Sans, 13};
    if (cls == "qvp-vt") return {FigureFont::Mono, 13};
    if (cls == "qvp-ht") return {FigureFont::Mono, 12};
    return {FigureFont::Sans, 12};
}

// Adds up advance widths with no kerning. Three Mono characters at size 14 give 3 * 1233 * 14 /
// 2048, about 25.3 pixels.
double text_width(std::string_view text, const TextStyle& style) {
    double units = 0;
    for (char32_t c : code_points(text)) {
        if (style.font == FigureFont::Mono || style.font == FigureFont::MonoBold) {
            units += 1233;
            continue;
        }
        const bool bold = style.font == FigureFont::SansBold;
        if (c >= 0x20 && c <= 0x7E) {
            // For example 'A' is 0x41, index 33, which is 1401 units in Sans or about 8.2 pixels
            // at size 12.
            units += (bold ? kBold : kSans)[c - 0x20];
            continue;
        }
        double w = bold ? 1425 : 1303;  // a digit's width for anything not listed
        for (const Wide& e : kWide)
            if (e.c == c) w = bold ? e.bold : e.sans;
        units += w;
    }
    return units * style.size / 2048;
}

// y grows downwards. With a baseline at 100 and size 12 the box runs from 90.88 to 102.88, so its
// height equals the size. An anchor other than "middle" or "end" is treated as the start.
TextBox text_box(std::string_view text, const TextStyle& style, double x, double y, std::string_view anchor) {
    const double w = text_width(text, style);
    const double left = anchor == "middle" ? x - w / 2 : anchor == "end" ? x - w : x;
    return TextBox{left, y - 0.76 * style.size, left + w, y + 0.24 * style.size};
}

}  // namespace qv
