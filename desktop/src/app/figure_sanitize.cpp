// Limits the coordinates of a figure's SVG before it is rendered: numbers
// beyond ±100000 are cut, and long straight-line paths with far-away points
// are clipped to a frame 4000 units around the 520 by 340 figure, so that
// the renderer's work stays bounded whatever a figure carries.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "desktop/src/app/compute.hpp"
#include "desktop/src/app/figures.hpp"

namespace desk {

namespace {

constexpr std::array<std::string_view, 15> kNumericAttributes = {
    "d", "x", "y", "r", "cx", "cy", "x1", "y1", "x2", "y2", "rx", "ry", "width", "height", "points"};

// Outside this box every point of a straight-line path stays as written.
constexpr double kUntouched = 3000.0;
constexpr double kClipX0 = -4000.0, kClipX1 = 4520.0, kClipY0 = -4000.0, kClipY1 = 4340.0;

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_char(char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}

// A number token read as a double; nothing when it does not read whole.
// Non-finite values read too (the callers tell them apart).
std::optional<double> read_number(std::string_view token) {
    if (token.empty()) return std::nullopt;
    std::string text(token);
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    // strtod also reads "inf", "nan" and hexadecimal: a token holds none of them.
    for (char c : text) {
        if (!(is_ascii_digit(c) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E')) return std::nullopt;
    }
    return value;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
}

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

bool inside(Point p) { return p.x >= kClipX0 && p.x <= kClipX1 && p.y >= kClipY0 && p.y <= kClipY1; }

// Liang-Barsky: the part of the segment inside the frame, or nothing.
std::optional<std::pair<Point, Point>> clip_segment(Point a, Point b) {
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - kClipX0, kClipX1 - a.x, a.y - kClipY0, kClipY1 - a.y};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return std::nullopt;
            continue;
        }
        double t = q[k] / p[k];
        if (p[k] < 0) {
            if (t > t1) return std::nullopt;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return std::nullopt;
            if (t < t1) t1 = t;
        }
    }
    return std::make_pair(Point{a.x + t0 * dx, a.y + t0 * dy}, Point{a.x + t1 * dx, a.y + t1 * dy});
}

void write_point(std::string& out, char command, Point p) {
    out += command;
    out += format_two_decimals(p.x);
    out += ',';
    out += format_two_decimals(p.y);
    out += ' ';
}

struct PathCommand {
    char letter = 0;
    std::vector<std::string_view> numbers;
};

}  // namespace

void clamp_number_token(std::string& out, std::string_view token) {
    std::optional<double> value = read_number(token);
    if (!value || std::fabs(*value) <= kMaxFigureNumber) {
        out += token;
        return;
    }
    if (std::isinf(*value)) {
        out += '0';
        return;
    }
    out += format_two_decimals(std::clamp(*value, -kMaxFigureNumber, kMaxFigureNumber));
}

std::string clamp_numbers_in_text(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    std::size_t start = std::string_view::npos;  // the open token's first byte
    auto close = [&](std::size_t end) {
        if (start == std::string_view::npos) return;
        clamp_number_token(out, value.substr(start, end - start));
        start = std::string_view::npos;
    };
    for (std::size_t k = 0; k < value.size(); ++k) {
        const char c = value[k];
        const bool open = start != std::string_view::npos;
        if (is_ascii_digit(c) || c == '.') {
            if (!open) start = k;
            continue;
        }
        if ((c == 'e' || c == 'E') && open) continue;
        if (c == '+' || c == '-') {
            if (!open) {
                start = k;
                continue;
            }
            if (value[k - 1] == 'e' || value[k - 1] == 'E') continue;
            // A sign that cannot continue the open token ends it and is copied.
        }
        close(k);
        out += c;
    }
    close(value.size());
    return out;
}

std::string sanitize_path_data(std::string_view d) {
    // Split into commands: a letter other than e/E starts one; numbers are
    // separated by blanks, commas or a "-" that does not follow an exponent.
    std::vector<PathCommand> commands;
    bool readable = true;
    std::size_t k = 0;
    while (k < d.size()) {
        const char c = d[k];
        if (((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && c != 'e' && c != 'E') {
            commands.push_back({c, {}});
            ++k;
            continue;
        }
        if (c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r') {
            ++k;
            continue;
        }
        std::size_t begin = k++;
        while (k < d.size()) {
            const char n = d[k];
            if (n == '-' || n == '+') {
                if (d[k - 1] != 'e' && d[k - 1] != 'E') break;
            } else if (!(is_ascii_digit(n) || n == '.' || n == 'e' || n == 'E')) {
                break;
            }
            ++k;
        }
        if (commands.empty()) {
            readable = false;
            break;
        }
        commands.back().numbers.push_back(d.substr(begin, k - begin));
    }
    std::vector<std::vector<Point>> pairs;
    bool small = true;
    if (readable && !commands.empty()) {
        for (const PathCommand& command : commands) {
            if ((command.letter != 'M' && command.letter != 'L') || command.numbers.size() % 2 != 0) {
                readable = false;
                break;
            }
            std::vector<Point> points;
            for (std::size_t n = 0; n < command.numbers.size(); n += 2) {
                std::optional<double> x = read_number(command.numbers[n]);
                std::optional<double> y = read_number(command.numbers[n + 1]);
                // A number that is not finite ("1e999") does not read: clipping it would write NaN.
                if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
                    readable = false;
                    break;
                }
                small = small && std::fabs(*x) <= kUntouched && std::fabs(*y) <= kUntouched;
                points.push_back({*x, *y});
            }
            if (!readable) break;
            pairs.push_back(std::move(points));
        }
    } else {
        readable = false;
    }
    if (!readable) return clamp_numbers_in_text(d);
    if (small) return std::string(d);

    std::string out;
    Point pen;
    std::optional<Point> last_written;
    for (std::size_t c = 0; c < commands.size(); ++c) {
        for (std::size_t n = 0; n < pairs[c].size(); ++n) {
            const Point p = pairs[c][n];
            if (commands[c].letter == 'M' && n == 0) {
                pen = p;
                if (inside(p)) {
                    write_point(out, 'M', p);
                    last_written = p;
                }
                continue;
            }
            std::optional<std::pair<Point, Point>> clipped = clip_segment(pen, p);
            pen = p;
            if (!clipped) continue;
            if (!last_written || clipped->first != *last_written) write_point(out, 'M', clipped->first);
            write_point(out, 'L', clipped->second);
            last_written = clipped->second;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out.empty() ? std::string("M0,0") : out;
}

std::string shade_range_for_theme(std::string_view text, bool dark) {
    std::string out(text);
    if (!dark) return out;
    // "light A to dark B" -> "dark A to light B": on the dark card the
    // faintest cells are the darkest and the strongest the brightest.
    constexpr std::string_view kLight = "light ", kMiddle = " to dark ";
    for (std::size_t at = out.find(kLight); at != std::string::npos; at = out.find(kLight, at + 1)) {
        if (at > 0 && is_name_char(out[at - 1])) continue;
        const std::size_t low = at + kLight.size();
        const std::size_t gap = out.find(' ', low);
        if (gap == std::string::npos || gap == low || out.compare(gap, kMiddle.size(), kMiddle) != 0) continue;
        out.replace(gap, kMiddle.size(), " to light ");
        out.replace(at, kLight.size(), "dark ");
    }
    return out;
}

std::string sanitize_figure_svg(std::string_view svg, bool dark) {
    std::string out;
    out.reserve(svg.size());
    std::size_t copied = 0;
    for (std::size_t eq = svg.find("=\""); eq != std::string_view::npos; eq = svg.find("=\"", eq + 1)) {
        if (eq < copied) continue;
        std::size_t name_start = eq;
        while (name_start > 0 && is_name_char(svg[name_start - 1])) --name_start;
        std::string_view name = svg.substr(name_start, eq - name_start);
        const std::size_t value_start = eq + 2;
        const std::size_t value_end = svg.find('"', value_start);
        if (value_end == std::string_view::npos) break;
        const bool listed = std::find(kNumericAttributes.begin(), kNumericAttributes.end(), name) != kNumericAttributes.end();
        if (!listed || name_start == 0 || svg[name_start - 1] != ' ') continue;
        std::string_view value = svg.substr(value_start, value_end - value_start);
        out.append(svg.substr(copied, value_start - copied));
        out += name == "d" ? sanitize_path_data(value) : clamp_numbers_in_text(value);
        copied = value_end;
        eq = value_end;
    }
    out.append(svg.substr(copied));
    if (dark) {
        // Light enough on the dark card for thin tick labels and grey
        // points scaled down into a small cell.
        replace_all(out, "#716e7b", "#d2cfdb");
        replace_all(out, "#6b6875", "#d6d3df");
        replace_all(out, "#8a8794", "#bab7c5");
        // Green text, dark enough for the light card, lighter on the dark one.
        replace_all(out, "#0f8055", "#18a874");
        // A hollow point has the card's colour.
        replace_all(out, "#ffffff", "#15151d");
        out = shade_range_for_theme(out, true);
    }
    return out;
}

RasterSize raster_size(float svg_width, float svg_height, float scale) {
    const float cap = static_cast<float>(kMaxRasterSide);
    float s = scale;
    // Shrinking the scale keeps the whole figure; capping the pixels alone would crop it.
    if (svg_width * s > cap) s = cap / svg_width;
    if (svg_height * s > cap) s = cap / svg_height;
    auto side = [cap](float product) -> std::uint32_t {
        float pixels = std::ceil(product);
        if (!(pixels >= 1.0f)) return 1;
        return static_cast<std::uint32_t>(std::min(pixels, cap));
    };
    return {side(svg_width * s), side(svg_height * s), s};
}

}  // namespace desk
