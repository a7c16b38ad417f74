// One data folder for the whole test program: the folder is chosen once per
// process (as the program does), so every test that logs, or writes a crash
// report, writes into this one, made before the first test and removed after
// the last. Tests compare what they add to it, never its whole contents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/src/app/data.hpp"

namespace desk {
namespace {

class SharedDataFolder : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qarven-tests-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        home_ = pattern;
        ::setenv("XDG_DATA_HOME", home_.c_str(), 1);
        force_data_folder();
    }
    void TearDown() override {
        std::error_code ignored;
        if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
    }

private:
    std::filesystem::path home_;
};

[[maybe_unused]] ::testing::Environment* const kSharedDataFolder =
    ::testing::AddGlobalTestEnvironment(new SharedDataFolder);

}  // namespace
}  // namespace desk
