// The start-at-login commands as the page calls them, on a temporary XDG_CONFIG_HOME, and the
// Exec quoting of the entry they write.
#include "autostart/autostart_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "autostart/autostart_entry.h"
#include "platform/fake/fake_environment.h"

namespace ferrowyn {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

const fs::path kExecutable = "/opt/Ferrowyn Apps/ferrowyn-desktop";

class AutostartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("fw-autostart-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    void use_environment(std::map<std::string, std::string> variables) {
        registry_ = CommandRegistry{};
        register_autostart_commands(registry_, fake_environment(std::move(variables)),
                                    [] { return kExecutable; });
    }
    // The command's error text, or nullopt when it answered null.
    std::optional<std::string> set(const json& args) {
        const CommandResult result = registry_.dispatch("set_launch_at_login", args);
        if (!result.ok()) return result.error().message;
        EXPECT_EQ(result.value(), nullptr);
        return std::nullopt;
    }
    ordered_json get() { return registry_.dispatch("get_launch_at_login", json::object()).value(); }
    static std::string read(const fs::path& path) {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    fs::path root_;
    CommandRegistry registry_;
};

TEST_F(AutostartTest, SwitchingOnWritesAValidEntryAndOffRemovesIt) {
    use_environment({{"XDG_CONFIG_HOME", (root_ / "config").string()}});
    const fs::path entry = root_ / "config" / "autostart" / "ferrowyn-desktop.desktop";
    EXPECT_EQ(get(), false);

    EXPECT_EQ(set({{"enabled", true}, {"extra", 1}}), std::nullopt);
    EXPECT_EQ(get(), true);
    const std::string text = read(entry);
    EXPECT_NE(text.find("\nExec=\"/opt/Ferrowyn Apps/ferrowyn-desktop\"\n"), std::string::npos)
        << text;
#ifdef FW_DESKTOP_FILE_VALIDATE
    EXPECT_EQ(
        std::system((std::string(FW_DESKTOP_FILE_VALIDATE) + " '" + entry.string() + "'").c_str()),
        0);
#endif

    EXPECT_EQ(set({{"enabled", false}}), std::nullopt);
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_EQ(get(), false);
    EXPECT_EQ(set({{"enabled", false}}), std::nullopt);  // already off
}

TEST_F(AutostartTest, AnEnabledArgumentThatIsNoBooleanIsRejected) {
    use_environment({{"XDG_CONFIG_HOME", root_.string()}});
    for (const json& args : {json::object(), json{{"enabled", "true"}}, json{{"enabled", 1}}}) {
        EXPECT_NE(set(args), std::nullopt) << args.dump();
    }
    EXPECT_FALSE(fs::exists(root_ / "autostart"));
}

TEST_F(AutostartTest, FolderComesFromHomeWhenXdgConfigHomeIsUnsetOrRelative) {
    for (const auto& variables : std::vector<std::map<std::string, std::string>>{
             {{"HOME", root_.string()}},
             {{"HOME", root_.string()}, {"XDG_CONFIG_HOME", "relative/config"}}}) {
        use_environment(variables);
        ASSERT_EQ(set({{"enabled", true}}), std::nullopt);
        EXPECT_TRUE(fs::is_regular_file(root_ / ".config/autostart/ferrowyn-desktop.desktop"));
        ASSERT_EQ(set({{"enabled", false}}), std::nullopt);
    }

    use_environment({});
    EXPECT_EQ(get(), false);
    EXPECT_EQ(set({{"enabled", true}}),
              "Failed to change launch at login: neither XDG_CONFIG_HOME nor HOME is set");
}

TEST_F(AutostartTest, AnEntrySwitchedOffByTheDesktopReadsOffUntilSwitchedOnAgain) {
    use_environment({{"XDG_CONFIG_HOME", root_.string()}});
    const fs::path entry = root_ / "autostart" / "ferrowyn-desktop.desktop";
    for (const char* off : {"Hidden=true", "X-GNOME-Autostart-enabled = false"}) {
        ASSERT_TRUE(
            write_autostart_entry(entry,
                                  "# kept by the desktop\n[Desktop Entry]\nType=Application\n"
                                  "Exec=ferrowyn-desktop\n" +
                                      std::string(off) + "\n")
                .ok());
        EXPECT_EQ(get(), false) << off;
        ASSERT_EQ(set({{"enabled", true}}), std::nullopt);
        EXPECT_EQ(get(), true) << off;
    }
    // The same keys in another group say nothing about the entry.
    EXPECT_TRUE(autostart_entry_enabled(
        "[Desktop Entry]\nType=Application\n[Desktop Action x]\nHidden=true\n"));
}

TEST_F(AutostartTest, AFolderInTheWayIsReportedNotTakenForTheEntry) {
    use_environment({{"XDG_CONFIG_HOME", root_.string()}});
    fs::create_directories(root_ / "autostart" / "ferrowyn-desktop.desktop" / "inside");
    EXPECT_EQ(get(), false);
    for (const bool enabled : {true, false}) {
        const auto failed = set({{"enabled", enabled}}).value_or("(no error)");
        EXPECT_EQ(failed.rfind("Failed to change launch at login: cannot ", 0), 0u) << failed;
    }
    EXPECT_FALSE(fs::exists(root_ / "autostart" / "ferrowyn-desktop.desktop.new"));
}

TEST(ExecArgument, QuotesAndEscapesOnlyWhatNeedsIt) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/usr/bin/ferrowyn-desktop", "/usr/bin/ferrowyn-desktop"},
        {"/opt/My Apps/ferrowyn", "\"/opt/My Apps/ferrowyn\""},
        {"/opt/100%/ferrowyn", "/opt/100%%/ferrowyn"},
        {"/opt/a$b/ferrowyn", "\"/opt/a\\\\$b/ferrowyn\""},
        {"/opt/say \"hi\"/x", "\"/opt/say \\\\\"hi\\\\\"/x\""},
        {"/opt/back\\slash/x", "\"/opt/back\\\\\\\\slash/x\""},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(exec_argument(path), expected) << path;
}

}  // namespace
}  // namespace ferrowyn
