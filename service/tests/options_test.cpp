// Command-line parsing: defaults, the flags other tools rely on, and refusals.
#include "cli/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fw {
namespace {

// parseOptions returns either Options or the text of a refusal. std::get throws on the wrong one,
// so an unexpected refusal fails the test at that line.
TEST(Options, DefaultsMatchWhatTheDesktopExpects) {
    const auto parsed = parseOptions({});
    const auto& options = std::get<Options>(parsed);
    EXPECT_EQ(options.listenAddress, "127.0.0.1");
    EXPECT_EQ(options.listenPort, 3000);
    EXPECT_EQ(options.api.accessTtlSeconds, 3600);
    EXPECT_EQ(options.api.vaultIterations, 600000);
    // Vectors compare element by element, so the order of the origins is checked too.
    EXPECT_EQ(options.api.corsOrigins,
              (std::vector<std::string>{"ferrowyn://app", "http://localhost:1420",
                                        "http://127.0.0.1:1420"}));
    EXPECT_FALSE(options.api.testHooks);
    EXPECT_TRUE(options.command.empty());
}

TEST(Options, FlagsAndCommands) {
    // Port 0 is valid and leaves the choice of a free port to the system. The origins are split at
    // the comma and lose the space after it. The words after the last flag become the command, in
    // their order.
    const auto parsed = parseOptions({"--listen", "127.0.0.1:0", "--memory", "--access-ttl", "5",
                                      "--password-iterations", "1000", "--cors-origins", "a, b",
                                      "--test-hooks", "--confirm-email", "user", "add", "x@y.z"});
    const auto& options = std::get<Options>(parsed);
    EXPECT_EQ(options.listenPort, 0);
    EXPECT_TRUE(options.memory);
    EXPECT_EQ(databasePath(options), ":memory:");
    EXPECT_EQ(options.api.accessTtlSeconds, 5);
    EXPECT_EQ(options.api.passwordIterations, 1000);
    EXPECT_EQ(options.api.corsOrigins, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(options.api.testHooks);
    EXPECT_TRUE(options.api.confirmEmail);
    EXPECT_EQ(options.command, (std::vector<std::string>{"user", "add", "x@y.z"}));
    // The value of --data is a directory; the database file gets its fixed name inside it.
    EXPECT_EQ(databasePath(std::get<Options>(parseOptions({"--data", "/tmp/d"}))),
              "/tmp/d/ferrowyn-service.sqlite3");
}

TEST(Options, LimitFlagsFillTheirSettings) {
    const auto defaults = std::get<Options>(parseOptions({}));
    EXPECT_EQ(defaults.limits.headerTimeout, std::chrono::seconds(5));
    // 32 shifted left by 20 bits is 33554432 bytes, or 32 MiB.
    EXPECT_EQ(defaults.limits.maxSocketQueueBytes, std::size_t{32} << 20);
    EXPECT_EQ(defaults.api.signInThrottle.accountFailures, 5);
    // Zero is accepted for --signin-failures-per-address but refused for --join-timeout in the
    // next test, so a flag's lowest value is its own and cannot be shared by all of them.
    const auto parsed = std::get<Options>(
        parseOptions({"--header-timeout", "2", "--join-timeout", "3", "--max-frame-bytes", "2048",
                      "--max-queued-bytes", "1000000", "--hash-threads", "4",
                      "--signin-failures-per-address", "0", "--signin-max-backoff", "60"}));
    EXPECT_EQ(parsed.limits.headerTimeout, std::chrono::seconds(2));
    EXPECT_EQ(parsed.limits.joinTimeout, std::chrono::seconds(3));
    EXPECT_EQ(parsed.limits.maxFrameBytes, 2048u);
    EXPECT_EQ(parsed.limits.maxQueuedBytes, 1000000u);
    EXPECT_EQ(parsed.limits.hashThreads, 4);
    EXPECT_EQ(parsed.api.signInThrottle.addressFailures, 0);
    EXPECT_EQ(parsed.api.signInThrottle.maxBackoffSeconds, 60);
}

TEST(Options, BadValuesAreRefused) {
    // Some of these are well-formed numbers out of range: port 70000 is above 65535, and a frame
    // limit of 10 is too small, while 2048 passes above. The lone --data lacks its value.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--listen", "nowhere"},
                                                                  {"--listen", "127.0.0.1:70000"},
                                                                  {"--access-ttl", "-1"},
                                                                  {"--password-iterations", "x"},
                                                                  {"--bogus"},
                                                                  {"--join-timeout", "0"},
                                                                  {"--hash-threads", "many"},
                                                                  {"--max-frame-bytes", "10"},
                                                                  {"--data"}}) {
        EXPECT_TRUE(std::holds_alternative<std::string>(parseOptions(args))) << args[0];
    }
}

TEST(Options, DatabaseUrlsNeverCarryThePassword) {
    // Returns the refusal, or "" when the arguments are accepted, so comparing with "" below tells
    // whether they were refused at all.
    const auto refusal = [](const std::vector<std::string>& args) {
        const auto parsed = parseOptions(args);
        return std::holds_alternative<std::string>(parsed) ? std::get<std::string>(parsed) : "";
    };
    // The refusal has to point to the password file, the way to pass a password that keeps it off
    // the command line.
    EXPECT_NE(refusal({"--database", "postgresql://fw:secret@db:5432/fw"}).find("password-file"),
              std::string::npos);
    // A password can also hide in the query part of a URL, where a check of the user part alone
    // would miss it. The next two cases are a plain path where a URL belongs, and two databases
    // chosen at once.
    EXPECT_NE(refusal({"--database", "postgresql://fw@db/fw?password=secret"}), "");
    EXPECT_NE(refusal({"--database", "/var/lib/fw.sqlite3"}), "");
    EXPECT_NE(refusal({"--memory", "--database", "postgresql://fw@db/fw"}), "");
    // The refusal never repeats what it refused.
    EXPECT_EQ(refusal({"--database", "postgresql://fw:secret@db/fw"}).find("secret"),
              std::string::npos);
}

TEST(Options, TheDatabasePasswordComesFromItsFileOrTheEnvironment) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("fw-options-password-" + std::to_string(::getpid()));
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // anything reads it. Only the first line is the password, and its "\r" has to go along with
    // the "\n".
    std::ofstream(file) << "from the file\r\nsecond line\n";
    // A new file is often readable by others under the usual umask, and such a password file is
    // refused, so its mode is narrowed first.
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ::setenv("FERROWYN_DATABASE_PASSWORD", "from the environment", 1);
    const auto settings = [](const std::vector<std::string>& args) {
        return databaseSettings(std::get<Options>(parseOptions(args)));
    };
    // The environment variable is set as well at this point, so this also shows that the file
    // takes precedence over it.
    const auto fromFile = settings(
        {"--database", "postgresql://fw@db/fw", "--database-password-file", file.string()});
    EXPECT_EQ(std::get<DatabaseSettings>(fromFile).password, "from the file");
    EXPECT_EQ(std::get<DatabaseSettings>(fromFile).location, "postgresql://fw@db/fw");
    const auto fromEnvironment = settings({"--database", "postgresql://fw@db/fw"});
    EXPECT_EQ(std::get<DatabaseSettings>(fromEnvironment).password, "from the environment");
    // SQLite has no use for a password, so the one in the environment is left out of its settings.
    const auto sqlite = settings({"--data", "/tmp/d"});
    EXPECT_EQ(std::get<DatabaseSettings>(sqlite).location, "/tmp/d/ferrowyn-service.sqlite3");
    EXPECT_EQ(std::get<DatabaseSettings>(sqlite).password, "");
    std::filesystem::remove(file);
    // The file is gone but the variable is still set. A named file that cannot be read is an
    // error; falling back to the environment would hide the mistake.
    const auto missing = settings(
        {"--database", "postgresql://fw@db/fw", "--database-password-file", file.string()});
    EXPECT_TRUE(std::holds_alternative<std::string>(missing));
    ::unsetenv("FERROWYN_DATABASE_PASSWORD");
}

TEST(Options, APasswordFileOthersMayReadIsRefused) {
    using std::filesystem::perms;
    const auto file = std::filesystem::temp_directory_path() /
                      ("fw-options-password-mode-" + std::to_string(::getpid()));
    std::ofstream(file) << "secret\n";
    // The same arguments serve all the modes: parsing accepts them each time, and the file's mode
    // matters only once databaseSettings reads the password.
    const std::vector<std::string> args = {"--database", "postgresql://fw@db/fw",
                                           "--database-password-file", file.string()};
    struct Case {
        perms mode;
        bool accepted;
    };
    // A single bit for the group or for others is enough for a refusal, even one that does not let
    // them read: 0420 and 0401 fail just as 0440 and 0404 do. The owner's own bits, up to 0700, do
    // not matter.
    for (const auto& [mode, accepted] : std::vector<Case>{
             {perms::owner_read, true},
             {perms::owner_read | perms::owner_write, true},
             {perms::owner_all, true},
             {perms::owner_read | perms::group_read, false},
             {perms::owner_read | perms::others_read, false},
             {perms::owner_read | perms::group_write, false},
             {perms::owner_read | perms::others_exec, false},
         }) {
        // Replaces the whole mode, so nothing carries over from the previous case. The owner can
        // read the file in all of them, which leaves the extra bits as the only reason to refuse.
        std::filesystem::permissions(file, mode);
        const auto settings = databaseSettings(std::get<Options>(parseOptions(args)));
        EXPECT_EQ(std::holds_alternative<DatabaseSettings>(settings), accepted)
            << static_cast<int>(mode);
        // Looks at the text only where a refusal was expected; an unexpected one has already
        // failed the check above. The message must say how to repair the mode and must not quote
        // the file's content.
        if (const auto* refusal = std::get_if<std::string>(&settings); refusal && !accepted) {
            EXPECT_NE(refusal->find("chmod 600"), std::string::npos) << *refusal;
            EXPECT_EQ(refusal->find("secret"), std::string::npos);
        }
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace fw
