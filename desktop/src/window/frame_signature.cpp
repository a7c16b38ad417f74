/*
 * Folds what a frame hands to the renderer into one 64-bit number and decides from it whether the
 * frame is presented. The fold starts with the clear colour, takes in the display geometry, then
 * walks the draw lists in order, so each piece also counts by its place. The gate compares the
 * result and the texture generation with those of its previous call.
 */
#include "desktop/src/window/frame_signature.hpp"

#include <imgui.h>

#include <cstring>
#include <functional>
#include <string_view>

namespace desk {

namespace {

std::uint64_t mix(std::uint64_t seed, std::uint64_t value) {
    // boost::hash_combine's step widened to 64 bits.
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 12) + (seed >> 4));
}

// Compares bytes, not values: 0.0 and -0.0 hash differently. std::hash is only stable within one
// run, so signatures are not for storing.
std::uint64_t bytes_hash(const void* data, std::size_t size) {
    return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size));
}

// For types without padding only, since every byte of the object is hashed.
template <typename T>
std::uint64_t value_hash(const T& value) {
    return bytes_hash(&value, sizeof value);
}

}  // namespace

std::uint64_t frame_signature(const ImDrawData& draw_data, const float clear_color[4]) {
    std::uint64_t h = bytes_hash(clear_color, 4 * sizeof(float));
    const float frame[6] = {draw_data.DisplayPos.x,       draw_data.DisplayPos.y,       draw_data.DisplaySize.x,
                            draw_data.DisplaySize.y,      draw_data.FramebufferScale.x, draw_data.FramebufferScale.y};
    h = mix(h, bytes_hash(frame, sizeof frame));
    // Invalid draw data counts as -1, which keeps it apart from a valid frame with no lists.
    h = mix(h, static_cast<std::uint64_t>(draw_data.Valid ? draw_data.CmdListsCount : -1));
    for (int i = 0; draw_data.Valid && i < draw_data.CmdListsCount; ++i) {
        const ImDrawList& list = *draw_data.CmdLists[i];
        h = mix(h, bytes_hash(list.VtxBuffer.Data, static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert)));
        h = mix(h, bytes_hash(list.IdxBuffer.Data, static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx)));
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // Field by field: the record's padding carries no meaning.
            h = mix(h, value_hash(cmd.ClipRect));
            h = mix(h, value_hash(cmd.TextureId));
            // Both offsets fit in one word: vertex offset 1 and index offset 6 give 0x100000006.
            h = mix(h, (static_cast<std::uint64_t>(cmd.VtxOffset) << 32) | cmd.IdxOffset);
            h = mix(h, cmd.ElemCount);
            h = mix(h, value_hash(cmd.UserCallback));
            h = mix(h, value_hash(cmd.UserCallbackData));
        }
    }
    return h;
}

bool PresentGate::must_present(std::uint64_t signature, std::uint64_t texture_generation, bool forced) {
    bool present = forced || !have_last || signature != last || texture_generation != last_textures;
    // The stored values mean nothing until have_last is set. They are renewed after a forced frame
    // too, so an identical frame after it is not presented again.
    have_last = true;
    last = signature;
    last_textures = texture_generation;
    return present;
}

}  // namespace desk
