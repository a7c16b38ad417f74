// Frames that draw the same picture have the same signature, and the gate
// presents a frame only when the picture, a texture or the window changed.
#include <gtest/gtest.h>

#include <imgui.h>

#include <functional>

#include "desktop/src/window/frame_signature.hpp"
#include "desktop/tests/headless_imgui.hpp"

namespace desk {
namespace {

const float kClear[4] = {0.1f, 0.1f, 0.1f, 1.0f};

class FrameSignature : public ::testing::Test {
protected:
    void SetUp() override { test::create_headless_imgui(ImVec2(800, 600)); }
    void TearDown() override { ImGui::DestroyContext(); }

    std::uint64_t signature_of(const std::function<void()>& body, const float* clear = kClear) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::SetNextWindowSize(ImVec2(300, 200));
        ImGui::Begin("panel", nullptr, ImGuiWindowFlags_NoSavedSettings);
        body();
        ImGui::End();
        ImGui::Render();
        return frame_signature(*ImGui::GetDrawData(), clear);
    }
};

TEST_F(FrameSignature, FollowsWhatIsDrawnAndNothingElse) {
    auto lat = [] { ImGui::TextUnformatted("lat2 = 52.8308"); };
    signature_of(lat);  // the window's first frame sizes it
    const std::uint64_t first = signature_of(lat);
    EXPECT_EQ(signature_of(lat), first) << "the same picture drawn again";

    const float other_clear[4] = {0.9f, 0.9f, 0.9f, 1.0f};
    const struct {
        const char* what;
        std::function<void()> body;
        const float* clear;
    } changes[] = {
        {"one digit", [] { ImGui::TextUnformatted("lat2 = 52.8309"); }, kClear},
        {"a colour", [] { ImGui::TextColored(ImVec4(1, 0, 0, 1), "lat2 = 52.8308"); }, kClear},
        {"a texture", [] { ImGui::Image(reinterpret_cast<ImTextureID>(std::uintptr_t{7}), ImVec2(4, 4)); }, kClear},
        {"another texture", [] { ImGui::Image(reinterpret_cast<ImTextureID>(std::uintptr_t{8}), ImVec2(4, 4)); }, kClear},
        {"the background", lat, other_clear},
    };
    for (const auto& c : changes) EXPECT_NE(signature_of(c.body, c.clear), first) << c.what;
    EXPECT_EQ(signature_of(lat), first) << "back to the first picture";
}

TEST(PresentGate, PresentsTheFirstFrameAndEveryChangeOnly) {
    PresentGate gate;
    struct Step {
        std::uint64_t signature, textures;
        bool forced, presents;
    };
    const Step steps[] = {
        {5, 0, false, true},   // the first frame
        {5, 0, false, false},  // unchanged
        {5, 0, false, false},
        {6, 0, false, true},   // a different picture
        {6, 1, false, true},   // a texture made or released
        {6, 1, true, true},    // exposed, resized, or a picture of it wanted
        {6, 1, false, false},
        {5, 1, false, true},   // back to an earlier picture is still a change
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        EXPECT_EQ(gate.must_present(s.signature, s.textures, s.forced), s.presents) << "frame " << i;
    }
}

}  // namespace
}  // namespace desk
