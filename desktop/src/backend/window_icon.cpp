/*
 * Decodes the built-in PNG to RGBA bytes, wraps them in an SDL surface and hands that to the
 * window; when a step fails, the function returns early and sets no icon.
 */
#include "desktop/src/backend/window_icon.hpp"

#include <SDL.h>
#include <png.h>

namespace desk {

std::optional<IconPixels> decode_icon(std::span<const unsigned char> png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    IconPixels pixels;
    pixels.width = static_cast<int>(image.width);
    pixels.height = static_cast<int>(image.height);
    // The size macro reads the format, so that must be set first: 64 by 64 pixels at 4 bytes each
    // take 16384 bytes.
    pixels.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return pixels;
}

void set_window_icon(SDL_Window* window) {
    std::optional<IconPixels> icon = decode_icon(window_icon_png());
    if (!icon || window == nullptr) return;
    // The surface borrows the pixels without copying them, so `icon` must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->rgba.data(), icon->width, icon->height, 32,
                                                              icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace desk
