// The font configurations of the SVG renderer. Figures and recording cards
// are drawn with fonts the program carries, never with whatever the system
// has: each configuration loads only embedded font files (written once into
// the data folder, since the renderer reads fonts from files) and maps the
// generic families onto them.
#include <fontconfig/fontconfig.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

#include "desktop/src/app/figures.hpp"
#include "desktop/src/app/embedded_fonts.hpp"

namespace desk {

namespace {

namespace fs = std::filesystem;

// The folder the embedded fonts are written to: "fonts" in the data folder,
// else a private temporary folder.
fs::path font_folder() {
    const fs::path& data = force_data_folder();
    std::error_code ec;
    if (!data.empty()) {
        fs::path folder = data / "fonts";
        fs::create_directories(folder, ec);
        if (fs::is_directory(folder, ec)) return folder;
    }
    std::string pattern = (fs::temp_directory_path(ec) / "qarven-fonts-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return fs::path(pattern);
}

// The file of an embedded font, written when missing or of another size.
std::optional<fs::path> font_file(const fs::path& folder, std::string_view name) {
    for (const EmbeddedFont& font : embedded_fonts()) {
        if (font.name != name) continue;
        fs::path path = folder / (std::string(name) + ".ttf");
        std::error_code ec;
        if (fs::file_size(path, ec) == font.size && !ec) return path;
        fs::path partial = path;
        partial += ".part";
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(font.data), static_cast<std::streamsize>(font.size));
            if (!out) return std::nullopt;
        }
        fs::rename(partial, path, ec);
        if (ec) return std::nullopt;
        return path;
    }
    return std::nullopt;
}

struct FontSet {
    std::initializer_list<std::string_view> fonts;
    const char* aliases;  // fontconfig rules mapping the generic families
};

FcConfig* build_config(const FontSet& set) {
    fs::path folder = font_folder();
    if (folder.empty()) return nullptr;
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) return nullptr;
    bool loaded = true;
    for (std::string_view name : set.fonts) {
        std::optional<fs::path> file = font_file(folder, name);
        loaded = loaded && file &&
                 FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file->c_str())) == FcTrue;
    }
    std::string rules = std::string("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>") +
                        set.aliases + "</fontconfig>";
    loaded = loaded && FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.c_str()), FcFalse);
    if (!loaded) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

constexpr const char* kFigureAliases =
    "<alias binding=\"same\"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>"
    "<alias binding=\"same\"><family>serif</family><prefer><family>DejaVu Sans</family></prefer></alias>"
    "<alias binding=\"same\"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>"
    "<match target=\"pattern\"><test qual=\"all\" name=\"family\" compare=\"not_eq\"><string>DejaVu Sans Mono</string>"
    "</test><edit name=\"family\" mode=\"append_last\"><string>DejaVu Sans</string></edit></match>";

constexpr const char* kCardAliases =
    "<alias binding=\"same\"><family>sans-serif</family><prefer><family>Liberation Sans</family></prefer></alias>"
    "<match target=\"pattern\"><edit name=\"family\" mode=\"append_last\"><string>Liberation Sans</string></edit></match>";

}  // namespace

bool force_figure_fonts() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        FcConfig* config = build_config({{"sans", "bold", "mono"}, kFigureAliases});
        // The renderer takes the current configuration when a thread first draws text.
        ready = config != nullptr && FcConfigSetCurrent(config) == FcTrue;
    });
    return ready;
}

void* force_card_fonts() {
    static std::once_flag once;
    static FcConfig* config = nullptr;
    std::call_once(once, [] { config = build_config({{"ui", "ui-bold", "sans", "bold"}, kCardAliases}); });
    return config;
}

}  // namespace desk
