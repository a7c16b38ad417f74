/*
 * Checks how the command line and the renderer settings are read from plain text. Options are
 * looked up in the argument list by exact name, and their values are then parsed separately into
 * sizes, scales, enlarge steps and recording settings. Unreadable sizes, scales and steps give no
 * value, whereas an unusable frame rate falls back to its default. Renderer names are matched
 * loosely, but the lines listing renderers to avoid must follow a strict form.
 */
#include "desktop/src/cli/options.hpp"

#include <gtest/gtest.h>

#include "desktop/src/app/renderer.hpp"

namespace desk {
namespace {

TEST(CommandLineOptions, ValuesAndFlags) {
    Args args = {"--open", "--ask", "q", "--only", "a", "--headless", "--only", "b", "--out"};
    EXPECT_EQ(option_value(args, "--open"), "--ask");  // taken unchanged
    EXPECT_EQ(option_value(args, "--ask"), "q");
    EXPECT_FALSE(option_value(args, "--out"));  // last argument
    EXPECT_FALSE(option_value(args, "--theme"));
    EXPECT_TRUE(has_flag(args, "--headless"));
    EXPECT_FALSE(has_flag(args, "--head"));
    EXPECT_EQ(only_values(args), (std::vector<std::string>{"a", "b"}));
    // Each --headless is removed, not just the first, and the other arguments keep their order.
    EXPECT_EQ(child_arguments({"--headless", "--do", "x", "--headless"}), (Args{"--do", "x"}));
}

TEST(CommandLineOptions, SizeScaleEnlarge) {
    EXPECT_EQ(parse_size_option(" 800 x 600.5"), (std::pair{800.0f, 600.5f}));
    EXPECT_EQ(parse_size_option("1024X768"), (std::pair{1024.0f, 768.0f}));
    EXPECT_FALSE(parse_size_option("800"));
    EXPECT_FALSE(parse_size_option("800xabc"));
    EXPECT_EQ(parse_scale_option("4.0"), 4.0f);
    EXPECT_FALSE(parse_scale_option("big"));
    EXPECT_EQ(parse_enlarge_option("+3"), 3u);
    EXPECT_EQ(parse_enlarge_option("0"), 0u);
    // The last of these is one more than 64 bits can hold; it is refused rather than wrapped to 0.
    // The largest value that fits is accepted below.
    for (const char* bad : {"", "+", "-1", "1x", "18446744073709551616"}) EXPECT_FALSE(parse_enlarge_option(bad)) << bad;
    EXPECT_EQ(parse_enlarge_option("18446744073709551615"), 18446744073709551615u);
}

TEST(CommandLineOptions, RecordFramesPerSecond) {
    // Rates from 1 to 120 are kept. Others are not clamped to the nearest limit: 121 gives 30, not
    // 120.
    const std::pair<const char*, std::uint32_t> cases[] = {{"0", 30}, {"121", 30}, {"abc", 30}, {"120", 120},
                                                           {"+5", 5},  {"1", 1},    {"-5", 30}};
    for (auto [fps, expected] : cases) {
        RecordSetting s = record_options({"--record", "v.mp4", "--fps", fps}, "v.mp4");
        EXPECT_EQ(s.fps, expected) << fps;
        EXPECT_FALSE(s.frames);
    }
    RecordSetting plain = record_options({"--record", "v.mp4", "--frames"}, "v.mp4");
    EXPECT_EQ(plain.fps, 30u);
    EXPECT_FLOAT_EQ(plain.hold, 1.2f);
    EXPECT_TRUE(plain.pointer);
    EXPECT_TRUE(plain.frames);
}

TEST(Renderers, Names) {
    const std::pair<const char*, std::optional<RendererCode>> cases[] = {
        {" OpenGL ", kGlow}, {"GLES", kGl}, {"wgpu-gl", kGl}, {"vk", kVulkan}, {"D3D12", kDx12},
        {"d3d11", std::nullopt}, {"", std::nullopt}};
    for (auto [text, code] : cases) EXPECT_EQ(parse_renderer_name(text), code) << text;
    EXPECT_EQ(renderer_name(kVulkan), "vulkan");
    EXPECT_EQ(renderer_name(kNoRenderer), "none yet");
}

TEST(Renderers, AvoidLines) {
    EXPECT_EQ(avoided_renderers("avoid=gl\n# comment\r\navoid=Vulkan, glow"),
              (std::vector<RendererCode>{kGl, kVulkan, kGlow}));
    // An unknown name ends its line: vulkan is kept, but the gl after metal is not read.
    EXPECT_EQ(avoided_renderers("avoid=vulkan,metal,gl"), (std::vector<RendererCode>{kVulkan}));
    // The key must open the line exactly as "avoid=", in lower case and without spaces. An empty
    // first name ends the list, so ",gl" gives nothing.
    EXPECT_TRUE(avoided_renderers("avoid=\navoid=,gl\navoid = gl\n avoid=gl\nAVOID=gl").empty());
    EXPECT_EQ(avoided_renderers("avoid=gl\r\navoid=gl"), (std::vector<RendererCode>{kGl, kGl}));
}

}  // namespace
}  // namespace desk
