/*
 * Writes RGBA pixels to a PNG through libpng's simplified API, returning libpng's message with the
 * path on failure and nothing on success.
 */
#include "desktop/src/app/png_write.hpp"

#include <png.h>

namespace desk {

std::optional<std::string> write_png_rgba(const std::filesystem::path& file, int width, int height,
                                          const std::uint8_t* rgba, bool rows_bottom_up) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    // Counted in 8-bit components, four per pixel: width 100 gives 400, and -400 tells libpng the
    // buffer's first row is the bottom one.
    png_int_32 stride = static_cast<png_int_32>(width) * 4;
    if (rows_bottom_up) stride = -stride;
    if (png_image_write_to_file(&image, file.c_str(), 0, rgba, stride, nullptr) == 0) {
        std::string message = image.message;
        png_image_free(&image);
        return "could not write " + file.string() + ": " + message;
    }
    return std::nullopt;
}

}  // namespace desk
