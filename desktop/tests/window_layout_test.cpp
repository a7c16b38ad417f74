// The window's layout, keys, theme and fonts on a toolkit context without a
// window: the sizes and thresholds of the panels and blocks, the keyboard
// table, the theme's colours, and the fallback order of the font families.
#include <gtest/gtest.h>

#include <SDL_scancode.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <imgui.h>
#include <imgui_internal.h>

#include <thread>

#include "desktop/src/window/app.hpp"
#include "desktop/src/app/embedded_fonts.hpp"
#include "desktop/src/app/fonts.hpp"
#include "desktop/src/window/layout.hpp"
#include "desktop/src/window/tab_order.hpp"
#include "desktop/src/window/workers.hpp"
#include "desktop/tests/window_fixture.hpp"

namespace desk {
namespace {


// [SECTION] Sizes and thresholds

TEST(CentralLayout, NarrowBelow880AndTheAnswersShare) {
    struct Case {
        float width, height, estimate;
        const char* layout;
        float answer_height;
    };
    // E = 228 at H = 600: U = 228, A = min(228, max(110, 348)); at H = 300
    // the answer gets max(110, 48) = 110; wide: min(max(E, 140), max(140, H/2)).
    for (const Case& c : {Case{879, 600, 228, "narrow", 228}, Case{879, 300, 228, "narrow", 110},
                          Case{500, 900, 100, "narrow", 130}, Case{880, 600, 228, "wide", 228},
                          Case{880, 600, 500, "wide", 300}, Case{1200, 800, 100, "wide", 140}}) {
        BlockPlan plan = plan_blocks(Box{0, 100, c.width, 100 + c.height}, c.estimate, 0, 1, 0, 0);
        EXPECT_EQ(plan.layout, c.layout) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(plan.answer.height(), c.answer_height) << c.width << " x " << c.height;
        if (plan.layout == "narrow") {
            ASSERT_TRUE(plan.tabs && plan.inputs);
            EXPECT_FLOAT_EQ(plan.tabs->y0, plan.answer.y1 + 10);
            EXPECT_FLOAT_EQ(plan.tabs->y1, plan.answer.y1 + 44);
            EXPECT_FLOAT_EQ(plan.inputs->y0, plan.answer.y1 + 52);
        }
    }
}

TEST(CentralLayout, WideColumnsAndFigureFit) {
    for (auto [width, left] : {std::pair{1000.0f, 420.0f}, {2000.0f, 600.0f}, {880.0f, 369.6f}}) {
        BlockPlan plan = plan_blocks(Box{0, 0, width, 900}, 150, 0, 1, 0, 0);
        EXPECT_NEAR(plan.answer.width(), left, 1e-3) << width;
        ASSERT_TRUE(plan.figures && plan.explanation);
        EXPECT_NEAR(plan.figures->x0, left + 14, 1e-3);
        EXPECT_FLOAT_EQ(plan.figures->height(), 120.0f);  // no figures: min(0.3 H, 120)
    }
    // One figure of 520 × 340 in a right column of R = 500, H = 900:
    // F2 = 576, w* = 464 at one column, F = 464 × 340/520 + 94 ≈ 397.4.
    float aspect = 340.0f / 520.0f;
    auto [fit, columns] = fit_figures(500, 576, 1, aspect);
    EXPECT_FLOAT_EQ(fit, 464.0f);
    EXPECT_EQ(columns, 1u);
    // R = W − 0.42 W − 14 = 500.
    BlockPlan one = plan_blocks(Box{0, 0, 514.0f / 0.58f, 900}, 150, 1, aspect, 0, 0);
    EXPECT_EQ(one.layout, "wide");
    ASSERT_TRUE(one.figures);
    EXPECT_NEAR(one.figures->width(), 500.0f, 1e-3);
    EXPECT_NEAR(one.figures->height(), 464.0f * aspect + 94.0f, 1e-3);
    EXPECT_NEAR(one.explanation->y0, one.figures->y1 + 14, 1e-3);

    // H = 500 and four figures that fit below 250 points: figures and
    // explanation share the column under tabs, which the wide tab picks.
    BlockPlan tabbed = plan_blocks(Box{0, 0, 1000, 500}, 150, 4, 0.65f, 2, 0);
    EXPECT_EQ(tabbed.layout, "wide, figures and explanation as tabs");
    ASSERT_TRUE(tabbed.tabs && tabbed.figures);
    EXPECT_FALSE(tabbed.explanation);
    EXPECT_FLOAT_EQ(tabbed.figures->y0, 40.0f);
    BlockPlan explained = plan_blocks(Box{0, 0, 1000, 500}, 150, 4, 0.65f, 2, 1);
    EXPECT_TRUE(explained.explanation && !explained.figures);
}

// What the blocks need to be read: the block under the narrow tabs keeps
// it and the answer gives way (down to 90); in a wide window the formula
// stays under the figures, which give way.
TEST(CentralLayout, BlocksKeepWhatTheyNeed) {
    const float tall = 680.0f / 520.0f;
    auto need_of = [](float need) {
        BlockNeeds needs;
        needs.explanation = [need](float) { return need; };
        return needs;
    };
    struct Narrow {
        std::uint8_t tab;
        float height, explanation, inputs, below;  // below: the block's least height
    };
    for (const Narrow& c : {Narrow{2, 446, 233, 0, 233}, Narrow{2, 446, 0, 0, 150}, Narrow{0, 300, 0, 366, 148},
                            Narrow{0, 300, 0, 100, 100}, Narrow{1, 446, 0, 0, figures_card_need(tall)}}) {
        BlockNeeds needs = need_of(c.explanation);
        needs.inputs = c.inputs;
        BlockPlan plan = plan_blocks(Box{0, 0, 764, c.height}, 228, 4, tall, c.tab, 0, needs);
        std::optional<Box> below = c.tab == 2 ? plan.explanation : c.tab == 1 ? plan.figures : plan.inputs;
        ASSERT_TRUE(below) << int(c.tab);
        EXPECT_GE(below->height(), std::min(c.below, c.height - 52 - kNarrowShortAnswer)) << int(c.tab) << " " << c.height;
        EXPECT_GE(plan.answer.height(), kNarrowShortAnswer);
    }

    // Wide, H = 700, one tall figure: the explanation stays under the
    // figures whether the inputs are short or long (it once moved under
    // short inputs, left for some capabilities and right for others); the
    // figures give way down to the end of its formula (250).
    for (float inputs : {150.0f, 366.0f}) {
        BlockNeeds needs = need_of(250);
        needs.inputs = inputs;
        BlockPlan plan = plan_blocks(Box{0, 0, 1284, 700}, 200, 1, tall, 0, 0, needs);
        ASSERT_TRUE(plan.explanation && plan.figures && plan.inputs) << inputs;
        EXPECT_GT(plan.explanation->x0, plan.answer.x1) << inputs;
        EXPECT_FLOAT_EQ(plan.explanation->x0, plan.figures->x0) << inputs;
        EXPECT_FLOAT_EQ(plan.explanation->y0, plan.figures->y1 + 14) << inputs;
        EXPECT_FLOAT_EQ(plan.explanation->height(), 250.0f) << inputs;
        EXPECT_FLOAT_EQ(plan.inputs->y1, 700.0f) << inputs;
    }
}

TEST(CentralLayout, AnswerHeightEstimate) {
    ComputeAnswer solved;
    solved.solved = true;
    solved.title = "Destination";
    solved.values = {{"lat2", "", "52.8308", "", ""}, {"lon2", "", "1.16915", "", ""}, {"azi2", "", "45.8", "", ""}};
    ComputeAnswer long_first = solved;
    long_first.title.clear();
    long_first.values = {{"m", "", std::string(41, '9'), "", ""}};
    ComputeAnswer refused;
    refused.message = std::string(141, 'x');  // three lines of 70
    EXPECT_FLOAT_EQ(estimate_answer_height(std::nullopt), 150.0f);
    EXPECT_FLOAT_EQ(estimate_answer_height(solved), 228.0f);
    EXPECT_FLOAT_EQ(estimate_answer_height(long_first), 156.0f);
    EXPECT_FLOAT_EQ(estimate_answer_height(refused), 170.0f);
}

TEST(WindowLayout, NavigationThresholdAndAskHint) {
    EXPECT_FALSE(navigation_visible(NavMode::ByWidth, 899.0f));
    EXPECT_TRUE(navigation_visible(NavMode::ByWidth, 900.0f));
    EXPECT_FALSE(navigation_visible(NavMode::Hidden, 2000.0f));
    EXPECT_TRUE(navigation_visible(NavMode::Shown, 640.0f));

    std::string example(60, 'a');
    // Editor 300 wide: n = max(40 − 18, 20) = 22 characters, then "…".
    EXPECT_EQ(ask_hint(example, true, 300), "Ask in words, e.g. " + std::string(22, 'a') + "…");
    EXPECT_EQ(ask_hint(example, true, 100), "Ask in words, e.g. " + std::string(20, 'a') + "…");
    EXPECT_EQ(ask_hint(example, false, 100), "Ask in words, e.g. " + example);
    // Characters, not bytes: a Greek example is cut after its 22nd letter.
    std::string greek;
    for (int i = 0; i < 30; ++i) greek += "λ";
    EXPECT_EQ(ask_hint(greek, true, 300), "Ask in words, e.g. " + greek.substr(0, 44) + "…");
}

TEST(AboutBox, CountsAndRenderer) {
    for (auto [n, text] : {std::pair<std::uint64_t, const char*>{3438, "3,438"}, {999, "999"}, {0, "0"},
                           {1000000, "1,000,000"}, {100000, "100,000"}}) {
        EXPECT_EQ(group_thousands(n), text);
    }
    EXPECT_EQ(about_count_line(force_bundled_index()), "99 capabilities in 14 topics (model version 1.5.0).");
    auto row_of = [](std::size_t caps) {
        IndexModel row;
        row.topics.push_back({"t", std::vector<IndexCap>(caps)});
        return row;
    };
    EXPECT_EQ(about_count_line({row_of(1200), row_of(2238)}), "2 models, 3,438 capabilities.");
    EXPECT_EQ(about_count_line({}), "0 models, 0 capabilities.");
    EXPECT_EQ(renderer_line(kVulkan, kVulkan), "Drawn with Vulkan (--renderer vulkan).");
    EXPECT_EQ(renderer_line(kNoRenderer, kGlow), "Drawn with none (--renderer glow).");
}

// [SECTION] Theme

TEST(Theme, ColoursFromThePaletteAndSwitchingBackIsExact) {
    struct Case {
        Rgba colour;
        float k;
        Rgba expected;
    };
    Palette dark = palette_for(true), light = palette_for(false);
    for (const Case& c : {Case{dark.accent, 0.4f, {0x60, 0x15, 0x31, 0x66}}, Case{light.accent, 0.22f, {0x2C, 0x05, 0x14, 0x38}},
                          Case{dark.accent, 0.6f, {0x90, 0x1F, 0x49, 0x99}}, Case{light.accent, 0.75f, {0x96, 0x10, 0x44, 0xBF}},
                          Case{dark.accent, 0.5f, {0x78, 0x1A, 0x3D, 0x80}}}) {
        EXPECT_EQ(scaled(c.colour, c.k), c.expected);
    }
    ImGui::CreateContext();
    apply_theme(true);
    ImGuiStyle first = ImGui::GetStyle();
    auto rgb = [](const ImVec4& v) { return ImGui::ColorConvertFloat4ToU32(v); };
    EXPECT_EQ(rgb(first.Colors[ImGuiCol_WindowBg]), packed(dark.background));
    EXPECT_EQ(rgb(first.Colors[ImGuiCol_PopupBg]), packed(dark.card));
    EXPECT_EQ(rgb(first.Colors[ImGuiCol_FrameBg]), packed(dark.surface));
    EXPECT_EQ(rgb(first.Colors[ImGuiCol_ButtonHovered]), packed(dark.surface_dim));
    // The selection: the accent at 40 % opacity once blended straight.
    ImU32 selection = rgb(first.Colors[ImGuiCol_TextSelectedBg]);
    EXPECT_EQ(selection >> IM_COL32_A_SHIFT, 0x66u);
    EXPECT_EQ(selection & 0xFFu, 0xF0u);
    // A drawer's colour reaches the toolkit straight, translucent or not.
    for (Rgba colour : {dark.accent, scaled(dark.accent, 0.4f), scaled(light.text, 0.25f)}) {
        EXPECT_EQ(rgb(style_colour(colour)), packed(colour)) << int(colour.a);
    }
    EXPECT_EQ(first.ItemSpacing.x, 8.0f);
    EXPECT_GE(first.FramePadding.y * 2 + kBodySize, 30.0f);
    EXPECT_EQ(first.FrameRounding, 8.0f);

    apply_theme(false);
    EXPECT_EQ(rgb(ImGui::GetStyle().Colors[ImGuiCol_WindowBg]), packed(light.background));
    EXPECT_EQ(rgb(ImGui::GetStyle().Colors[ImGuiCol_Text]), packed(light.text));
    ImGui::GetStyle().Colors[ImGuiCol_PlotLines] = ImVec4(1, 0, 1, 1);  // touched in between
    apply_theme(true);
    const ImGuiStyle& again = ImGui::GetStyle();
    for (int i = 0; i < ImGuiCol_COUNT; ++i) {
        EXPECT_EQ(rgb(again.Colors[i]), rgb(first.Colors[i])) << ImGui::GetStyleColorName(i);
    }
    ImGui::DestroyContext();
}

// [SECTION] Fonts

// Whether a font file has a glyph for the character.
bool has_glyph(FT_Library library, std::string_view font, char32_t c) {
    for (const EmbeddedFont& f : embedded_fonts()) {
        if (f.name != font) continue;
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(library, f.data, static_cast<FT_Long>(f.size), 0, &face) != 0) return false;
        bool has = FT_Get_Char_Index(face, c) != 0;
        FT_Done_Face(face);
        return has;
    }
    return false;
}

TEST(Fonts, FamiliesFallBackInOrderAndScopesNest) {
    ASSERT_EQ(embedded_fonts().size(), 9u);
    for (const EmbeddedFont& f : embedded_fonts()) EXPECT_GT(f.size, 100'000u) << f.name;

    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    install_fonts(io, 4.0f);  // large glyphs tell the faces apart; baked at the most density, 3

    // Each font alone in its own atlas, to compare glyphs with.
    ImFontAtlas alone;
    alone.FontBuilderIO = io.Fonts->FontBuilderIO;
    static const ImWchar ranges[] = {0x20, 0x3FF, 0x2190, 0x22FF, 0};
    std::map<std::pair<std::string, float>, ImFont*> single;
    for (float size : {kBodySize, kMonospaceSize}) {
        for (const EmbeddedFont& f : embedded_fonts()) {
            ImFontConfig config;
            config.FontDataOwnedByAtlas = false;
            single[{std::string(f.name), size}] = alone.AddFontFromMemoryTTF(
                const_cast<unsigned char*>(f.data), static_cast<int>(f.size), size * kMaxGlyphPixelsPerPoint, &config,
                ranges);
        }
    }
    ASSERT_TRUE(alone.Build());

    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    struct Case {
        FontFamily family;
        char32_t c;
        const char* from;
    };
    // A Greek capital comes from Liberation Sans, an arrow Liberation lacks
    // from DejaVu Sans; formula identifiers from the serif faces; a sign
    // the serif lacks from Liberation Sans.
    for (const Case& c : {Case{FontFamily::Proportional, U'A', "ui"}, Case{FontFamily::Proportional, U'Ω', "ui"},
                          Case{FontFamily::Proportional, U'⇌', "sans"}, Case{FontFamily::Bold, U'A', "ui-bold"},
                          Case{FontFamily::Bold, U'⇌', "bold"}, Case{FontFamily::Monospace, U'm', "ui-mono"},
                          Case{FontFamily::MathItalic, U'x', "serif-it"}, Case{FontFamily::MathBold, U'k', "serif-bf"},
                          Case{FontFamily::Math, U'2', "serif"}, Case{FontFamily::MathItalic, U'+', "serif-it"},
                          // Liberation's own arrows are small and low: DejaVu's stand in at the text's size.
                          Case{FontFamily::Proportional, U'→', "sans"}, Case{FontFamily::Bold, U'→', "bold"},
                          Case{FontFamily::Proportional, U'↑', "sans"}}) {
        std::string first_with_glyph;
        for (std::string_view name : family_fonts(c.family)) {
            const bool arrow = c.c >= 0x2190 && c.c <= 0x21FF;
            if (has_glyph(library, name, c.c) && (!arrow || font_lends_arrows(name))) {
                first_with_glyph = std::string(name);
                break;
            }
        }
        EXPECT_EQ(first_with_glyph, c.from) << static_cast<unsigned>(c.c);
        ImFont* family_font = font_for(c.family, kBodySize);
        ASSERT_NE(family_font, nullptr);
        const ImFontGlyph* got = family_font->FindGlyphNoFallback(static_cast<ImWchar>(c.c));
        const ImFontGlyph* want =
            single[{c.from, baked_size(family_font)}]->FindGlyphNoFallback(static_cast<ImWchar>(c.c));
        ASSERT_TRUE(got && want) << static_cast<unsigned>(c.c);
        EXPECT_EQ(got->AdvanceX, want->AdvanceX) << static_cast<unsigned>(c.c) << " from " << c.from;
        EXPECT_EQ(got->X1 - got->X0, want->X1 - want->X0) << static_cast<unsigned>(c.c);
    }
    FT_Done_FreeType(library);

    // An emoji, a character no embedded font has, is drawn as an empty box in
    // every family, never as a question mark.
    for (std::size_t f = 0; f < 6; ++f) {
        ImFont* font = font_for(static_cast<FontFamily>(f), kBodySize);
        ASSERT_NE(font, nullptr);
        // What a character past the toolkit's 16 bits is read as.
        const ImFontGlyph* stand_in = font->FindGlyph(static_cast<ImWchar>(0xFFFD));
        ASSERT_NE(stand_in, nullptr);
        EXPECT_EQ(stand_in->Codepoint, kMissingGlyph) << f;
        EXPECT_NE(stand_in, font->FindGlyphNoFallback(U'?')) << f;
        const char* emoji = "\xF0\x9F\x98\x80";  // U+1F600
        const char* box = "\xE2\x96\xA1";
        EXPECT_EQ(font->CalcTextSizeA(font->FontSize, 1e9f, 0, emoji).x,
                  font->CalcTextSizeA(font->FontSize, 1e9f, 0, box).x)
            << f;
    }

    // The nearest baked size, and scopes that bring back the size around them.
    EXPECT_EQ(baked_size(font_for(FontFamily::Proportional, 15.5f)), kBodySize);
    EXPECT_EQ(baked_size(font_for(FontFamily::Bold, 20.0f)), kHeadingSize);
    EXPECT_EQ(baked_size(font_for(FontFamily::Bold, 11.5f)), kSmallSize);
    // Sizes stay in points at 4 pixels per point (an interface scale of 4):
    // only the glyphs are baked larger, three times.
    io.DisplaySize = ImVec2(400, 300);
    io.DisplayFramebufferScale = ImVec2(4.0f, 4.0f);
    ImGui::NewFrame();
    ImGui::Begin("w");
    EXPECT_FLOAT_EQ(ImGui::GetFontSize(), kBodySize);
    {
        FontScope outer(FontFamily::Bold, 23.0f);
        EXPECT_FLOAT_EQ(ImGui::GetFontSize(), 23.0f);
        EXPECT_EQ(ImGui::GetFont(), font_for(FontFamily::Bold, 22.0f));
        EXPECT_FLOAT_EQ(ImGui::GetFont()->FontSize, 22.0f * kMaxGlyphPixelsPerPoint);
        {
            FontScope inner(FontFamily::Bold, 11.5f);
            EXPECT_FLOAT_EQ(ImGui::GetFontSize(), 11.5f);
        }
        EXPECT_FLOAT_EQ(ImGui::GetFontSize(), 23.0f);
    }
    EXPECT_FLOAT_EQ(ImGui::GetFontSize(), kBodySize);
    ImGui::End();
    ImGui::EndFrame();
    ImGui::DestroyContext();
}

// [SECTION] Frames: keys, regions, thresholds

class WindowLayoutFrame : public test::WindowContextTest {
protected:
    void SetUp() override {
        WindowContextTest::SetUp();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1280, 800);
        io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
        io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
        io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
        io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
        io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
        io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
        io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
        io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
        install_fonts(io, 1.0f);
        apply_theme(false);
    }

    // One press of a key with modifiers, then two quiet frames for the
    // toolkit to settle focus.
    void key(int scancode, bool ctrl = false, bool shift = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeysDown[scancode] = true;
        io.KeyCtrl = ctrl;
        io.KeyShift = shift;
        frame();
        io.KeysDown[scancode] = false;
        io.KeyCtrl = io.KeyShift = false;
        frame();
        frame();
    }
    void type(const char* text) {
        ImGui::GetIO().AddInputCharactersUTF8(text);
        frame();
    }
    void focus_ask_box() {
        app.focus_ask = true;
        frame();
        frame();
        ASSERT_TRUE(ask_box_has_focus());
    }
    const Rect* region(const std::string& name) const {
        auto it = app.frame_layout.regions.find(name);
        return it == app.frame_layout.regions.end() ? nullptr : &it->second;
    }
};

TEST_F(WindowLayoutFrame, PanelsAndTheirRegions) {
    ImGui::GetIO().DisplaySize = ImVec2(1600, 800);
    app.about_open = true;
    frame();
    frame();
    const Rect* top = region("top_bar");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->x, 0.0f);
    EXPECT_EQ(top->y, 0.0f);
    EXPECT_EQ(top->w, 1600.0f);
    EXPECT_EQ(top->h, 52.0f);
    const Rect* nav = region("navigation");
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->w, 280.0f);
    EXPECT_EQ(nav->y, 52.0f);
    const Rect* content = region("content");
    const Rect* ask = region("ask_box");
    ASSERT_TRUE(content && ask && region("ask_button") && region("about"));
    EXPECT_EQ(content->x, 280.0f);
    EXPECT_GT(ask->y, content->y + content->h);
    // The ask column is at most 1040 wide and centred in the panel.
    EXPECT_EQ(ask->w, 1040.0f);
    EXPECT_NEAR(ask->x - 280.0f - 18.0f, 1600.0f - 18.0f - (ask->x + ask->w), 0.5f);
    for (const char* button : {"nav_button", "home_button", "about_button", "theme_button"}) {
        const Rect* r = region(button);
        ASSERT_NE(r, nullptr) << button;
        EXPECT_GE(r->y, 0.0f);
        EXPECT_LE(r->y + r->h, 52.0f) << button;
    }
    EXPECT_LT(region("theme_button")->x, region("about_button")->x);
    // Escape on the About box queues close.
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(app.about_open);
}

// The theme switch's sun and moon are drawn as shapes as tall as the
// capitals of their word and centred on them, not as small fallback glyphs.
TEST_F(WindowLayoutFrame, ThemeSymbolsStandAtTheSizeOfTheirWord) {
    for (bool dark : {true, false}) {
        app.dark = dark;
        frame();
        frame();
        const Rect* button = region("theme_button");
        ASSERT_NE(button, nullptr);
        ImGuiWindow* top = ImGui::FindWindowByName("top");
        ASSERT_NE(top, nullptr);
        const ImU32 ink = packed(palette_for(dark).text_muted);
        const float symbol_right = button->x + 12.0f + 0.85f * 13.0f;
        float y0 = 1e9f, y1 = -1e9f;
        for (const ImDrawVert& v : top->DrawList->VtxBuffer) {
            if (v.col != ink || v.pos.x < button->x + 6.0f || v.pos.x > symbol_right || v.pos.y < button->y ||
                v.pos.y > button->y + button->h) {
                continue;
            }
            y0 = std::min(y0, v.pos.y);
            y1 = std::max(y1, v.pos.y);
        }
        // The word's capitals: Liberation Sans' cap height is 0.69 of its em,
        // the em 13 / 1.117 points.
        const float cap = 0.69f * 13.0f / 1.117f;
        EXPECT_GE(y1 - y0, 0.95f * cap) << (dark ? "sun" : "moon");
        EXPECT_NEAR((y0 + y1) / 2.0f, button->y + button->h / 2.0f, 2.0f) << (dark ? "sun" : "moon");
    }
}

// However narrow the window, the buttons of the top bar stand apart and the
// capability's title ends before the theme switch, or gives way.
TEST_F(WindowLayoutFrame, TopBarTitleGivesWayToItsButtons) {
    open_capability(app, kModelId, "geo_service_area", false);
    app.nav_mode = NavMode::Hidden;
    const char* const buttons[] = {"nav_button", "home_button", "breadcrumb", "theme_button", "about_button"};
    bool shown = false, hidden = false;
    for (bool dark : {true, false}) {
        app.dark = dark;
        for (float width = 300; width <= 1000; width += 10) {
            SCOPED_TRACE(std::to_string(width) + (dark ? " dark" : " light"));
            ImGui::GetIO().DisplaySize = ImVec2(width, 480);
            frame();
            frame();
            std::vector<std::pair<std::string, const Rect*>> placed;
            for (const char* name : buttons) {
                if (const Rect* r = region(name)) placed.emplace_back(name, r);
            }
            ASSERT_GE(placed.size(), 4u);
            // in reading order, each ends before the next begins
            for (std::size_t i = 0; i + 1 < placed.size(); ++i) {
                EXPECT_LT(placed[i].second->x + placed[i].second->w, placed[i + 1].second->x)
                    << placed[i].first << " runs into " << placed[i + 1].first;
            }
            EXPECT_LE(region("about_button")->x + region("about_button")->w, width);
            (region("breadcrumb") ? shown : hidden) = true;
        }
    }
    EXPECT_TRUE(shown && hidden);
}

TEST_F(WindowLayoutFrame, NavigationHidesBelow900AndRecordsNoRegionWhileSliding) {
    ImGui::GetIO().DisplaySize = ImVec2(899, 700);
    frame();
    EXPECT_EQ(region("navigation"), nullptr);
    EXPECT_EQ(region("content")->x, 0.0f);
    ImGui::GetIO().DisplaySize = ImVec2(900, 700);
    frame();
    EXPECT_EQ(region("navigation"), nullptr);  // sliding in
    for (int i = 0; i < 10; ++i) frame();
    ASSERT_NE(region("navigation"), nullptr);
    EXPECT_EQ(region("content")->x, 280.0f);
    app.nav_mode = NavMode::Hidden;
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(region("navigation"), nullptr);
}

TEST_F(WindowLayoutFrame, LayoutNameFollowsTheContentWidth) {
    open_capability(app, kModelId, "geo_geodesic_destination", false);
    app.nav_mode = NavMode::Hidden;
    // The content width is the window's less 18 points on either side.
    struct Case {
        float display_width;
        const char* layout;
    };
    for (const Case& c : {Case{879 + 36, "narrow"}, Case{880 + 36, "wide"}}) {
        ImGui::GetIO().DisplaySize = ImVec2(c.display_width, 900);
        frame();
        EXPECT_EQ(app.frame_layout.layout, c.layout) << c.display_width;
        EXPECT_NE(region("capability_name"), nullptr);
    }
    EXPECT_EQ(region("tab:inputs"), nullptr);
    ImGui::GetIO().DisplaySize = ImVec2(700, 700);
    frame();
    EXPECT_NE(region("tab:inputs"), nullptr);
    EXPECT_NE(region("tab:explanation"), nullptr);
    app.view = HomeView{};
    frame();
    EXPECT_EQ(app.frame_layout.layout, "");
}

TEST_F(WindowLayoutFrame, FrameWideKeys) {
    key(SDL_SCANCODE_L, true);
    EXPECT_TRUE(ask_box_has_focus());
    EXPECT_FALSE(app.focus_ask);  // taken by the ask box

    // Ctrl+Enter computes only with a capability open and the enlarged
    // window closed; Enter alone only in a value field, never from the page.
    key(SDL_SCANCODE_RETURN, true);
    EXPECT_EQ(app.compute_serial, 0u);
    open_capability(app, kModelId, "geo_utm_zone", false);
    key(SDL_SCANCODE_RETURN, true);
    EXPECT_EQ(app.compute_serial, 1u);
    key(SDL_SCANCODE_RETURN);
    EXPECT_EQ(app.compute_serial, 1u);
    // Let the computes above bring their figures, then take them away: an
    // enlarged window with no figure closes itself.
    ASSERT_NE(open_capability_of(app), nullptr);
    for (int i = 0; i < 4000 && open_capability_of(app)->computing; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    open_capability_of(app)->figures.clear();
    app.enlarged_index = 0;
    ImGui::GetIO().KeysDown[SDL_SCANCODE_RETURN] = true;
    ImGui::GetIO().KeyCtrl = true;
    frame();
    ImGui::GetIO().KeysDown[SDL_SCANCODE_RETURN] = false;
    ImGui::GetIO().KeyCtrl = false;
    EXPECT_EQ(app.compute_serial, 1u);
    EXPECT_FALSE(app.enlarged_index.has_value());
    app.focus_input = "lat";
    frame();
    frame();
    ASSERT_TRUE(ImGui::IsAnyItemActive());
    // The field computes on its own Enter.
    key(SDL_SCANCODE_RETURN);
    EXPECT_EQ(app.compute_serial, 2u);

    // Ctrl+K puts the keyboard in the search box: a hidden navigation panel
    // is shown for it, and its box takes the focus once it has slid in.
    app.nav_mode = NavMode::Hidden;
    key(SDL_SCANCODE_K, true);
    for (int i = 0; i < 60 && app.focus_search; ++i) frame();  // the panel slides in first
    EXPECT_EQ(app.nav_mode, NavMode::Shown);
    EXPECT_FALSE(app.focus_search);
    EXPECT_NE(app.frame_layout.regions.count("search_box"), 0u);
}

TEST_F(WindowLayoutFrame, AskBoxEnterShiftEnterAndHistory) {
    focus_ask_box();
    type("ab");
    key(SDL_SCANCODE_RETURN, false, true);
    EXPECT_EQ(app.question_serial, 0u);
    type("cd");
    EXPECT_EQ(app.ask_text, "ab\ncd");
    key(SDL_SCANCODE_RETURN);
    EXPECT_EQ(app.question_serial, 1u);
    ASSERT_EQ(app.history.size(), 1u);
    EXPECT_EQ(app.history.back(), "ab\ncd");
    EXPECT_EQ(app.ask_text, "");

    // A blank box submits nothing.
    focus_ask_box();
    type("   ");
    key(SDL_SCANCODE_RETURN);
    EXPECT_EQ(app.question_serial, 1u);

    app.history = {"one", "two", "three"};
    ImGui::ClearActiveID();  // the box lets go of its own copy before the text is emptied
    app.ask_text.clear();
    focus_ask_box();
    key(SDL_SCANCODE_UP);
    EXPECT_EQ(app.ask_text, "three");
    ASSERT_TRUE(ask_box_has_focus());
    key(SDL_SCANCODE_UP);
    EXPECT_EQ(app.ask_text, "two");
    key(SDL_SCANCODE_DOWN);
    EXPECT_EQ(app.ask_text, "three");
    key(SDL_SCANCODE_DOWN);
    EXPECT_EQ(app.ask_text, "");
    EXPECT_FALSE(app.history_position.has_value());

    // Typed text that is not being browsed keeps Up for the box itself.
    type("typed");
    key(SDL_SCANCODE_UP);
    EXPECT_EQ(app.ask_text, "typed");
    EXPECT_FALSE(app.history_position.has_value());
}

// Escape never throws a typed question away at once: the first press arms,
// a second with the text unchanged clears.
// One press of Ctrl+V pastes once, tabs and all, though the frame after it
// is slow enough for the toolkit to count the still-held key as repeated (the
// first frames of a new window); a second press pastes again.
TEST_F(WindowLayoutFrame, OnePasteForEachPressOfTheKeys) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
    io.GetClipboardTextFn = [](void*) -> const char* { return "x\ty\r\n1.5\t2.0"; };
    focus_ask_box();
    const auto press = [&](float held_frame_seconds) {
        io.KeyCtrl = true;
        io.KeysDown[SDL_SCANCODE_V] = true;
        frame();
        io.DeltaTime = held_frame_seconds;
        frame();
        io.DeltaTime = 1.0f / 60.0f;
        io.KeysDown[SDL_SCANCODE_V] = false;
        io.KeyCtrl = false;
        frame();
    };
    press(0.6f);
    EXPECT_EQ(app.ask_text, "x\ty\n1.5\t2.0");
    press(1.0f / 60.0f);
    EXPECT_EQ(app.ask_text, "x\ty\n1.5\t2.0x\ty\n1.5\t2.0");
}

TEST_F(WindowLayoutFrame, EscapeInTheAskBoxClearsOnlyOnASecondPress) {
    ImGui::GetIO().KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
    ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;  // as the window runs
    focus_ask_box();
    type("how far");
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(app.ask_text, "how far");
    EXPECT_TRUE(ask_box_has_focus());
    EXPECT_TRUE(app.escape_armed.has_value());  // the hint line says a second press clears
    type("?");
    key(SDL_SCANCODE_ESCAPE);  // edited since the first press: this one arms again
    EXPECT_EQ(app.ask_text, "how far?");
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(app.ask_text, "");
    EXPECT_TRUE(ask_box_has_focus());
}

// Tab leaves the ask box and walks every control of the page in drawing
// order (ask button, Compute, the inputs' fields, then the top bar and the
// search box) back to the ask box; Shift+Tab goes back; Space or Enter
// press the control that shows the focus ring.
TEST_F(WindowLayoutFrame, TabWalksThePageAndSpacePressesTheFocusedControl) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    open_capability(app, kModelId, "geo_geodesic_destination", false);
    frame();
    focus_ask_box();
    type("a question");
    auto reached = [&](const char* name) {
        const Rect* r = region(name);
        const TabPlace place = tab_place();
        const float x = (place.min.x + place.max.x) / 2, y = (place.min.y + place.max.y) / 2;
        return place.id != 0 && r != nullptr && x >= r->x && x <= r->x + r->w && y >= r->y && y <= r->y + r->h;
    };
    const std::vector<std::string> names = {"ask_button", "compute_button", "input:lat1", "input:lon1",
                                            "input:azimuth", "input:distance", "input:ellipsoid", "top_bar",
                                            "search_box"};
    std::vector<std::string> visited;
    int fields_edited = 0;
    key(SDL_SCANCODE_TAB);
    EXPECT_FALSE(ask_box_has_focus());
    for (int i = 0; i < 60 && !ask_box_has_focus(); ++i) {
        for (const std::string& name : names) {
            if (reached(name.c_str()) && (visited.empty() || visited.back() != name)) visited.push_back(name);
        }
        if (reached("inputs") && ImGui::GetActiveID() != 0) ++fields_edited;
        key(SDL_SCANCODE_TAB);
    }
    EXPECT_TRUE(ask_box_has_focus());  // the order wraps around
    EXPECT_EQ(app.ask_text, "a question");
    EXPECT_EQ(visited, names);
    EXPECT_GE(fields_edited, 4);  // an input's field takes the keys

    // backwards from the ask box, past the capability list's rows, to the search box
    for (int i = 0; i < 60 && !reached("search_box"); ++i) key(SDL_SCANCODE_TAB, false, true);
    EXPECT_TRUE(reached("search_box"));
    EXPECT_NE(ImGui::GetActiveID(), 0u);

    for (int i = 0; i < 60 && !reached("theme_button"); ++i) key(SDL_SCANCODE_TAB);
    ASSERT_TRUE(reached("theme_button"));
    key(SDL_SCANCODE_SPACE);
    EXPECT_TRUE(app.dark);
    for (int i = 0; i < 60 && !reached("compute_button"); ++i) key(SDL_SCANCODE_TAB);
    ASSERT_TRUE(reached("compute_button"));
    const std::uint64_t serial = app.compute_serial;
    key(SDL_SCANCODE_RETURN);
    EXPECT_EQ(app.compute_serial, serial + 1);  // pressed once: not also the frame's Enter
}

// A question longer than the box keeps its caret (where typing goes on) in
// view: put there by a script or the history, typed, and after Home and End.
TEST_F(WindowLayoutFrame, AskBoxKeepsItsCaretInView) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
    io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
    io.DisplaySize = ImVec2(800, 600);
    std::string question;
    for (int i = 0; i < 6; ++i) question += "Geodesic destination: lat1 = 52.2, lon1 = 0.12, azimuth = 45. ";
    auto caret_in_view = [&](const std::string& when) {
        const Rect* box = region("ask_box");
        const Rect* caret = region("ask_caret");
        ASSERT_TRUE(box && caret) << when;
        EXPECT_GE(caret->x, box->x + 16.0f) << when;
        EXPECT_LE(caret->x + caret->w, box->x + box->w - 10.0f - 96.0f) << when;  // left of the button
        EXPECT_GE(caret->y, box->y) << when;
        EXPECT_LE(caret->y + caret->h, box->y + box->h) << when;
        EXPECT_GT(caret->h, 10.0f) << when;  // a whole line, not a cut edge
    };
    for (const std::string& text : {question, question + "\n" + question + "\n1\n2\n3\n4\n5\n6\n7\n8\nlast line"}) {
        app.ask_text = text;
        frame();
        frame();  // the panel settles its height
        caret_in_view("set from outside, " + std::to_string(text.size()) + " bytes");
    }
    app.ask_text.clear();
    focus_ask_box();
    for (std::size_t at = 0; at < question.size(); at += 40) type(question.substr(at, 40).c_str());
    ASSERT_EQ(app.ask_text, question);
    caret_in_view("typed");
    key(SDL_SCANCODE_HOME);
    caret_in_view("after Home");
    key(SDL_SCANCODE_END);
    caret_in_view("after End");
}

TEST_F(WindowLayoutFrame, UnreadNoteAndItsClosestCapabilities) {
    SearchHit utm{"geo_utm_forward", "UTM forward", "Map projections", "Geospatial Analytics", kModelId, 1};
    SearchHit zone{"geo_utm_zone", "UTM zone", "Coordinate systems", "Geospatial Analytics", kModelId, 1};
    app.reading_question = "utm for the moon";
    app.unread_question = UnreadQuestion{"No model reads this question.", {utm, zone}};
    frame();
    for (const char* name : {"not_read", "closest:1", "closest:2"}) EXPECT_NE(region(name), nullptr) << name;
    EXPECT_LT(region("closest:1")->x, region("closest:2")->x);
    app.unread_question->closest.clear();
    frame();
    EXPECT_NE(region("not_read"), nullptr);
    EXPECT_EQ(region("closest:1"), nullptr);
}

// A click on "What this means" under the narrow layout's tabs queues the
// tab action; the next frame shows the explanation in place of the inputs.
TEST_F(WindowLayoutFrame, ClickingATabShowsItsBlock) {
    ImGui::GetIO().DisplaySize = ImVec2(800, 600);
    open_capability(app, kModelId, "geo_geodesic_destination", false);
    frame();
    frame();
    const Rect* tab = region("tab:explanation");
    ASSERT_NE(tab, nullptr);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(tab->x + tab->w / 2, tab->y + tab->h / 2);
    frame();
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frame();
    EXPECT_EQ(open_capability_of(app)->narrow_tab, 2);
    EXPECT_EQ(open_capability_of(app)->wide_tab, 1);
    frame();
    EXPECT_EQ(region("compute_button"), nullptr);  // the inputs are under their tab
}

// A tall figure enlarged in a small window keeps at least its own width
// (its text as large as in the card) and scrolls with its caption inside
// the dialog, which stays inside the window at every size.
TEST_F(WindowLayoutFrame, EnlargedTallFigureScrollsInsideTheWindow) {
    open_capability(app, kModelId, "geo_ordinary_kriging", false);
    FigureOnScreen tall;
    tall.display_width = 520;
    tall.display_height = 680;
    tall.figure.title = "Kriging estimate and its variance";
    for (int i = 0; i < 12; ++i) tall.figure.caption += "The estimate the model returns at each of 256 cell centres. ";
    tall.normal_view.texture = std::make_shared<test::FakeTexture>();
    open_capability_of(app)->figures = {tall};
    app.enlarged_index = 0;
    auto inside = [](const Rect& a, const Rect& b) {
        return a.x >= b.x - 0.5f && a.y >= b.y - 0.5f && a.x + a.w <= b.x + b.w + 0.5f && a.y + a.h <= b.y + b.h + 0.5f;
    };
    for (ImVec2 size : {ImVec2(640, 480), ImVec2(800, 600), ImVec2(1600, 1000)}) {
        ImGui::GetIO().DisplaySize = size;
        frame();
        frame();
        const Rect window{0, 0, size.x, size.y};
        const Rect* dialog = region("enlarged");
        const Rect* figure = region("enlarged_figure");
        ASSERT_TRUE(dialog && figure) << size.x;
        EXPECT_TRUE(inside(*dialog, window)) << size.x;
        EXPECT_GE(figure->w, 520.0f) << size.x;
        EXPECT_TRUE(inside(*figure, *dialog)) << size.x;
        app.pending_scroll = PendingScroll{"enlarged", 2, 0.0f};
        frame();
        frame();
        const Rect* caption = region("enlarged_caption");
        ASSERT_NE(caption, nullptr) << size.x;
        EXPECT_GT(caption->h, 40.0f) << size.x;  // whole lines in view, not a cut edge
        EXPECT_TRUE(inside(*caption, *region("enlarged"))) << size.x;
    }
}

}  // namespace
}  // namespace desk
