// The one data-folder rule, and the private folder made from it.
#include "app/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

#include "platform/fake/fake_environment.h"

namespace ferrowyn {
namespace {

namespace fs = std::filesystem;

TEST(DataDir, FollowsXdgDataHomeOnlyWhenAbsoluteAndNeedsHomeOtherwise) {
    struct Case {
        const char* label;
        std::map<std::string, std::string> env;
        const char* folder;  // empty: no folder
    };
    const Case cases[] = {
        {"XDG_DATA_HOME",
         {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/u"}},
         "/x/data/ferrowyn-desktop"},
        {"XDG_DATA_HOME without HOME", {{"XDG_DATA_HOME", "/x/data"}}, "/x/data/ferrowyn-desktop"},
        {"relative XDG_DATA_HOME",
         {{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/u"}},
         "/home/u/.local/share/ferrowyn-desktop"},
        {"HOME alone", {{"HOME", "/home/u"}}, "/home/u/.local/share/ferrowyn-desktop"},
        {"nothing set", {}, ""},
        {"empty HOME", {{"HOME", ""}}, ""},
        {"relative XDG_DATA_HOME without HOME", {{"XDG_DATA_HOME", "relative"}}, ""},
    };
    for (const Case& c : cases) {
        const auto folder = locate_data_dir(fake_environment(c.env));
        if (*c.folder == '\0') {
            ASSERT_FALSE(folder) << c.label;
            EXPECT_EQ(folder.error().message, "neither XDG_DATA_HOME nor HOME is set") << c.label;
        } else {
            ASSERT_TRUE(folder) << c.label;
            EXPECT_EQ(folder.value(), c.folder) << c.label;
        }
    }
    EXPECT_EQ(session_key_file("/x/data/ferrowyn-desktop"),
              "/x/data/ferrowyn-desktop/session-storage.key");
}

TEST(DataDir, EnsureMakesTheFolderPrivateAndRefusesAFileInItsPlace) {
    const fs::path root = fs::temp_directory_path() / ("fw-data-dir-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto env = fake_environment({{"XDG_DATA_HOME", root.string()}});

    const auto made = ensure_data_dir(env);
    ASSERT_TRUE(made) << made.error().message;
    struct stat info {};
    ASSERT_EQ(::stat(made.value().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    fs::remove_all(made.value());
    std::ofstream(made.value()) << "a file where the folder should be";
    const auto refused = ensure_data_dir(env);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("ferrowyn-desktop"), std::string::npos);
    fs::remove_all(root);
}

}  // namespace
}  // namespace ferrowyn
