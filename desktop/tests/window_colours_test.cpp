// The real window under Xvfb, in both themes: the pixels of a screenshot in
// the panels' margins, where no drawer puts anything, are the theme's fills
// and outlines.
#include <gtest/gtest.h>

#include <png.h>

#include "desktop/src/app/palette.hpp"
#include "desktop/tests/child_process.hpp"

namespace desk {
namespace {

using test::run_program;
using test::TempDir;

// The rgba bytes hold four per pixel, rows from the top with no gap between them; at() relies on
// that layout.
struct Screenshot {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    Rgba at(std::uint32_t x, std::uint32_t y) const {
        // The offset is row times width plus column, times 4: pixel (640, 20) in a picture 1280
        // wide starts at byte 104,960. There is no bounds check, so callers must know the
        // picture's size first.
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], 255};
    }
};

std::optional<Screenshot> read_png(const std::filesystem::path& file) {
    png_image image{};
    // libpng refuses the read unless the version is set beforehand; the other fields must start at
    // zero.
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return std::nullopt;
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which then counts 4 bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    Screenshot shot;
    shot.width = image.width;
    shot.height = image.height;
    shot.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, shot.rgba.data(), 0, nullptr) == 0) return std::nullopt;
    return shot;
}

std::string hex(Rgba c) {
    // Seven characters, such as "#0a1b2c", and the terminator fill the buffer exactly. Alpha is
    // left out, so comparisons ignore it.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

TEST(WindowColours, PanelsInTheThemeColours) {
    if (!std::filesystem::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "no xvfb-run";
    TempDir dir;
    for (bool dark : {false, true}) {
        std::filesystem::path shot = dir.path / (dark ? "dark.png" : "light.png");
        std::vector<std::string> args = {"--headless", "--renderer", "glow", "--size", "1280x800", "--screenshot", shot};
        if (dark) args.insert(args.end(), {"--theme", "dark"});
        std::string cache = (dir.path / "cache").string();
        test::ChildRun run = run_program(args,
                                         {{"PATH", "/usr/bin:/bin"},
                                          {"HOME", dir.path.string()},
                                          {"XDG_DATA_HOME", (dir.path / "data").string()},
                                          {"XDG_CACHE_HOME", cache},
                                          {"MESA_SHADER_CACHE_DIR", cache + "/mesa"}},
                                         dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        std::optional<Screenshot> png = read_png(shot);
        ASSERT_TRUE(png.has_value()) << shot;
        // The size is asserted before any sampling: the coordinates below hold only for this size,
        // and at() would read past a smaller picture.
        ASSERT_EQ(png->width, 1280u);
        ASSERT_EQ(png->height, 800u);
        Palette palette = palette_for(dark);
        // Outline samples sit on a panel's last pixel: row 51 of a bar 52 high, column 279 of a
        // navigation 280 wide.
        struct Sample {
            const char* where;
            std::uint32_t x, y;
            Rgba expected;
        };
        // The welcome view at 1280 × 800: the top bar 52 high, the
        // navigation 280 wide, the central panel's 16-point top margin.
        for (const Sample& s : {Sample{"top bar", 640, 20, palette.panel}, Sample{"top bar outline", 640, 51, palette.border},
                                Sample{"navigation", 140, 796, palette.panel},
                                Sample{"navigation outline", 279, 400, palette.border},
                                Sample{"central panel", 1000, 60, palette.background}}) {
            EXPECT_EQ(hex(png->at(s.x, s.y)), hex(s.expected)) << s.where << (dark ? " (dark)" : " (light)");
        }
    }
}

}  // namespace
}  // namespace desk
