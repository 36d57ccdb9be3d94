// Databases written by earlier versions, on either backend: what they hold carries over.
#include "db/postgres.h"
#include "db/schema.h"
#include "db/sqlite.h"
#include "store/accounts.h"
#include "support/test_service.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

namespace fw::test {
namespace {

using Json = nlohmann::json;

// A database of the test cluster when one is set, else an SQLite file; removed afterwards.
class OldDatabase {
  public:
    // On PostgreSQL file_ stays empty, which is how the destructor knows that there is no file to
    // remove.
    OldDatabase() {
        if (testCluster()) {
            postgres_.emplace(":memory:");
            settings_ = postgres_->settings();
        } else {
            // The process id keeps test processes that run side by side out of each other's file.
            file_ = std::filesystem::temp_directory_path() /
                    ("fw-migration-" + std::to_string(::getpid()) + ".sqlite3");
            settings_ = DatabaseSettings{file_.string(), {}};
        }
    }
    // SQLite may leave -wal and -shm files next to the database. Removing one that does not exist
    // is no error. Connections should be closed by now, so the test declares this object before
    // whatever opens the database.
    ~OldDatabase() {
        if (file_.empty()) return;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(file_.string() + suffix);
        }
    }
    // A copy would remove the same file a second time, possibly while the other object still uses
    // it.
    OldDatabase(const OldDatabase&) = delete;
    OldDatabase& operator=(const OldDatabase&) = delete;

    const DatabaseSettings& settings() const { return settings_; }
    // Each call makes a new connection that the caller owns. The service under test gets the same
    // settings, so it finds what was written through this one.
    std::unique_ptr<db::Database> open() const {
        if (postgres_) {
            return std::make_unique<db::PostgresDatabase>(
                db::PostgresTarget{settings_.location, settings_.password});
        }
        return std::make_unique<db::SqliteDatabase>(settings_.location);
    }
    // Runs the backend's own migrations up to version upTo and returns the version reached, which
    // lets the test stop at an old schema and go on from there later.
    int migrate(db::Database& database, const db::MigrationLog& log, int upTo) const {
        return postgres_ ? db::migratePostgres(database, 0, log, upTo)
                         : db::migrate(database, 0, log, upTo);
    }

  private:
    // Holds a value only when a test cluster is set; open and migrate choose the backend by it.
    std::optional<TestDatabase> postgres_;
    std::filesystem::path file_;
    DatabaseSettings settings_;
};

struct OldAccount {
    std::string id;
    std::string storedEmail;  // as the version before keys stored it
    std::string password;
    std::string createdAt;
};

HttpReply signIn(TestService& service, const std::string& email, const std::string& password) {
    return service.request("POST", "/api/extension/auth",
                           Json{{"mode", "signin"}, {"email", email}, {"password", password}});
}

TEST(Migration, OldAccountsKeepSigningInAndLookAlikesAreReportedNotMerged) {
    const OldDatabase old;
    // Two pairs fall on one key: u-upper and u-lower once the accented capitals are lower-cased,
    // u-ada and u-hidden once the zero-width space is dropped. In each pair the first has the
    // earlier createdAt and so keeps the key. u-nfd has a key of its own, and u-escape holds a
    // control character.
    const std::vector<OldAccount> accounts = {
        {"u-upper", "j\u00D3s\u00C9@example.com", "upper-pass-1", "2026-01-01T00:00:00.000Z"},
        {"u-lower", "j\u00F3s\u00E9@example.com", "lower-pass-2", "2026-02-01T00:00:00.000Z"},
        {"u-ada", "ada@example.com", "ada-pass-3", "2026-01-05T00:00:00.000Z"},
        {"u-hidden", "a\u200Bda@example.com", "hidden-pass-4", "2026-03-01T00:00:00.000Z"},
        {"u-nfd", "jose\u0301@example.org", "nfd-pass-5", "2026-01-02T00:00:00.000Z"},
        {"u-escape", "eve\x1b[8m@example.com", "escape-pass-6", "2026-01-03T00:00:00.000Z"},
    };
    std::vector<std::string> report;
    {
        const auto database = old.open();
        // Stops at version 2, where users have no key yet, so that the rows below go in as an old
        // service left them.
        ASSERT_EQ(old.migrate(
                      *database, [](const std::string&) {}, 2),
                  2);
        for (const auto& account : accounts) {
            // The iteration count is stored beside the hash and salt, because a password can be
            // checked only with the count its hash was made with.
            const auto hash = hashPassword(account.password, 1000);
            database
                ->prepare(
                    "INSERT INTO users (id, email, password_hash, password_salt, "
                    "password_iterations, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
                .bind(1, account.id)
                .bind(2, account.storedEmail)
                .bind(3, hash.hashHex)
                .bind(4, hash.saltHex)
                .bind(5, std::int64_t{hash.iterations})
                .bind(6, account.createdAt)
                .run();
        }
        // One clip is enough to show at the end that an account's data stays with it through the
        // migration.
        database
            ->prepare(
                "INSERT INTO clips (id, user_id, content, content_hash, created_at, "
                "last_copied_at) VALUES ('c1', 'u-ada', 'kept as it was', 'h1', "
                "'2026-01-05T00:00:00.000Z', '2026-01-05T00:00:00.000Z')")
            .run();
        // Runs the remaining steps over the filled tables and collects what they report. The
        // connection closes with this block, before the service opens the same database.
        old.migrate(
            *database, [&](const std::string& line) { report.push_back(line); },
            db::kNewestVersion);
    }
    // Two clashes, each naming both accounts, and the address sign-in refuses now.
    ASSERT_EQ(report.size(), 3u) << ::testing::PrintToString(report);
    // The older account comes first in each pair, and the report must name them in that order.
    for (const auto& clash : std::vector<std::pair<std::string, std::string>>{
             {"u-upper", "u-lower"}, {"u-ada", "u-hidden"}}) {
        // If the older id is missing, find gives npos, which is never less than the newer id's
        // position. A line that names only one of the two therefore does not count.
        const bool named = std::any_of(report.begin(), report.end(), [&](const std::string& line) {
            const auto newer = line.find(clash.second);
            return newer != std::string::npos && line.find(clash.first) < newer;
        });
        EXPECT_TRUE(named) << clash.first << " and " << clash.second;
    }
    const auto escaped = std::find_if(report.begin(), report.end(), [](const std::string& line) {
        return line.find("u-escape") != std::string::npos;
    });
    ASSERT_NE(escaped, report.end());
    EXPECT_NE(escaped->find("eve\\u{1B}[8m@example.com"), std::string::npos) << *escaped;
    for (const auto& line : report) {
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        EXPECT_EQ(line.find("\u200B"), std::string::npos) << line;
    }

    TestService service(old.settings());
    // Each account signs in as it always did, with the address as it was typed then.
    for (const auto& [email, password, id] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"J\u00D3S\u00C9@example.com", "upper-pass-1", "u-upper"},
             {"j\u00F3s\u00E9@example.com", "lower-pass-2", "u-lower"},
             {"ada@example.com", "ada-pass-3", "u-ada"},
             {"a\u200Bda@example.com", "hidden-pass-4", "u-hidden"},
             {"jose\u0301@example.org", "nfd-pass-5", "u-nfd"},
             // Any other spelling reaches the account that holds the key: the older one.
             {"J\u00D3SE\u0301@Example.com", "upper-pass-1", "u-upper"},
             {"jos\u00E9@example.org", "nfd-pass-5", "u-nfd"},
         }) {
        const auto reply = signIn(service, email, password);
        ASSERT_EQ(reply.status, 200) << email << ": " << reply.body;
        EXPECT_EQ(reply.json()["user"]["id"], id) << email;
    }
    // A sign-up with another spelling of a key already held gets 409, so no further look-alike can
    // join the clashing pair.
    EXPECT_EQ(service
                  .request("POST", "/api/extension/auth",
                           Json{{"mode", "signup"},
                                {"email", "J\u00F3s\u00E9@example.com"},
                                {"password", "another-pass-6"}})
                  .status,
              409);
    const auto session = signIn(service, "ada@example.com", "ada-pass-3").json();
    // Asked with the session of the migrated u-ada, this finds the clip written under the old
    // schema.
    const auto clips =
        service.request("GET", "/api/clips", "", session["access_token"]).json()["clips"];
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]["content"], "kept as it was");
}

}  // namespace
}  // namespace fw::test
