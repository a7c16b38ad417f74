// Entry point of the desktop program. For now it answers the version flags;
// the full command line arrives with the application core.
#include <cstdio>
#include <string_view>

#include "geospatial-analytics/src/model_id.hpp"

namespace desk {

constexpr std::string_view kProductName = "QARVEN Geospatial Analytics";
constexpr std::string_view kVersion = geo::kModelVersion;
constexpr std::string_view kModelId = geo::kModelId;

int run_main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--version" || arg == "-V") {
            std::printf("%.*s %.*s (model %.*s)\n", int(kProductName.size()), kProductName.data(),
                        int(kVersion.size()), kVersion.data(), int(kModelId.size()), kModelId.data());
            return 0;
        }
    }
    std::fprintf(stderr, "the window is not available in this build (try --version)\n");
    return 1;
}

}  // namespace desk

int main(int argc, char** argv) { return desk::run_main(argc, argv); }
