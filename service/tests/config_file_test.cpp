// The settings file behind --config: what it sets, which side wins, and the lines it refuses.
#include "cli/config_file.h"
#include "cli/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fw {
namespace {

class ConfigFile : public ::testing::Test {
  protected:
    void TearDown() override { std::filesystem::remove(path_); }

    // Writes `text` to the test's own file and answers its path.
    const std::string& write(const std::string& text) {
        std::ofstream(path_) << text;
        return path_;
    }

    const std::string path_ = (std::filesystem::temp_directory_path() /
                               ("fw-config-" + std::to_string(::getpid()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                                  .string();
};

TEST_F(ConfigFile, SetsOptionsAndLaterCommandLineOptionsWin) {
    const auto& file = write(
        "# the packaged defaults\n"
        "\n"
        "listen = 127.0.0.1:3000\n"
        "  data = /var/lib/ferrowyn-service  \n"
        "cors-origins = ferrowyn://app, https://clips.example.org\n"
        "confirm-email\n"
        "access-ttl = 60\n");
    const auto parsed = parseOptions({"--access-ttl", "5", "--config", file, "--listen",
                                      "127.0.0.1:0", "user", "add", "ada@example.com"});
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<std::string>(parsed);
    const auto& options = std::get<Options>(parsed);
    EXPECT_EQ(options.listenPort, 0);             // given after --config
    EXPECT_EQ(options.api.accessTtlSeconds, 60);  // given before --config
    EXPECT_EQ(options.dataDir, "/var/lib/ferrowyn-service");
    EXPECT_EQ(options.api.corsOrigins,
              (std::vector<std::string>{"ferrowyn://app", "https://clips.example.org"}));
    EXPECT_TRUE(options.api.confirmEmail);
    EXPECT_EQ(options.command, (std::vector<std::string>{"user", "add", "ada@example.com"}));
}

TEST_F(ConfigFile, RefusesBadLinesNamingFileAndLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"listen = nowhere", "--listen expects HOST:PORT"},
        {"memory = yes", "--memory takes no value"},
        {"bogus = 1", "unknown option --bogus"},
        {"listen", "--listen needs a value"},
        {"listen 127.0.0.1:3000", "expected \"name = value\""},
        {"--listen = 127.0.0.1:3000", "expected \"name = value\""},
        {"= 127.0.0.1:3000", "expected \"name = value\""},
        {"config = /etc/other.conf", "cannot name another one"},
    };
    for (const auto& [line, error] : cases) {
        const auto parsed = parseOptions({"--config", write("# first\n" + line + "\n")});
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << line;
        EXPECT_EQ(std::get<std::string>(parsed).rfind(path_ + ":2: ", 0), 0u)
            << std::get<std::string>(parsed);
        EXPECT_NE(std::get<std::string>(parsed).find(error), std::string::npos)
            << std::get<std::string>(parsed);
    }
}

TEST(ConfigFileRead, AMissingFileIsAnError) {
    const auto parsed = parseOptions({"--config", "/nonexistent/ferrowyn-service.conf"});
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_EQ(std::get<std::string>(parsed),
              "cannot read /nonexistent/ferrowyn-service.conf: No such file or directory");
}

}  // namespace
}  // namespace fw
