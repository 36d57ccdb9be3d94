// Data survives a restart of the service, in a WAL-mode database at the newest schema version.
#include "db/schema.h"
#include "db/sqlite.h"
#include "support/test_service.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

namespace fw::test {
namespace {

// Runs a service on a database file in a temporary directory, then opens the same file again with
// another service or a plain database handle to see what outlived the first. Each test declares
// its TempDir before anything that opens the file, so the directory is destroyed last. Its name
// joins the process id and a counter, which keeps apart both parallel processes and the tests
// within one. The last test also turns the schema back by hand, to give the migration old data to
// work on.
class TempDir {
  public:
    TempDir() {
        path_ =
            std::filesystem::temp_directory_path() /
            ("fw-service-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    // A plain int without a lock, so TempDir objects are to be created from one thread at a time.
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

TEST(Persistence, AccountsTokensAndClipsSurviveARestart) {
    TempDir dir;
    const std::string path = dir.file("service.sqlite3");
    Account account;
    std::string clipId;
    {
        // The inner block destroys this service before the file is opened again, so the second one
        // can only know what was written to disk.
        TestService service(testConfig(), {}, path);
        account = service.signUp("keep@example.com", "clip-sync-pass");
        const auto reply = service.request(
            "POST", "/api/clips/sync",
            nlohmann::json{{"items", nlohmann::json::array({uploadItem("kept", "hk")})}},
            account.accessToken);
        clipId = reply.json()["clips"][0]["id"];
    }
    TestService restarted(testConfig(), {}, path);
    const auto clips =
        restarted.request("GET", "/api/clips", "", account.accessToken).json()["clips"];
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]["id"], clipId);
    // The sign-in depends on the stored password and the refresh below on the stored refresh
    // token, neither of which the access token used above has proved.
    EXPECT_EQ(restarted
                  .request("POST", "/api/extension/auth",
                           nlohmann::json{{"mode", "signin"},
                                          {"email", "keep@example.com"},
                                          {"password", "clip-sync-pass"}})
                  .status,
              200);
    EXPECT_EQ(restarted
                  .request("POST", "/api/extension/refresh",
                           nlohmann::json{{"refresh_token", account.refreshToken}})
                  .status,
              200);
}

TEST(Persistence, TheDatabaseUsesWalAndMigratesOnce) {
    TempDir dir;
    const std::string path = dir.file("schema.sqlite3");
    { Store store(path); }
    // The Store above has already created and closed the file. SQLite records WAL mode in the
    // database file itself, so it carries over to later connections.
    db::SqliteDatabase database(path);
    auto mode = database.prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.step());
    EXPECT_EQ(mode.text(0), "wal");
    const db::MigrationLog quiet = [](const std::string&) {};
    const int version = db::migrate(database, 0, quiet);
    EXPECT_GE(version, 1);
    // A second run has nothing left to apply and must report the version the first one reached.
    EXPECT_EQ(db::migrate(database, 0, quiet), version);
    // Tokens are kept only as hashes.
    TestService service(testConfig(), {}, path);
    const auto account = service.signUp("hash@example.com");
    const bool stored = service.store().with([&](db::Database& db) {
        // Looks for the tokens exactly as the client got them; a match would mean that one was
        // stored unhashed. COUNT(*) yields a row even when nothing matches, so the count decides
        // and not the presence of a row.
        auto row = db.prepare("SELECT COUNT(*) FROM tokens WHERE token_hash IN (?1, ?2)");
        row.bind(1, account.accessToken).bind(2, account.refreshToken);
        return row.step() && row.integer(0) > 0;
    });
    EXPECT_FALSE(stored);
}

// Works in three stages on one file: a service fills it at the newest schema, a plain handle turns
// it back to version 1, and a new service migrates it on opening. Each stage closes the file
// before the next begins.
TEST(Persistence, StoredClipTimesAndTokensAreMigratedToInstantsAndFamilies) {
    TempDir dir;
    const std::string path = dir.file("old.sqlite3");
    Account account;
    {
        TestService service(testConfig(), {}, path);
        account = service.signUp("old@example.com");
        std::vector<nlohmann::json> items;
        // Each name is passed for both arguments, so the update below finds the row by
        // content_hash and the checks find the clip by content. The order counts too: "garbled"
        // comes after "forever" and is therefore the newer row when their times tie.
        for (const auto* name : {"east", "utc", "forever", "garbled"}) {
            items.push_back(uploadItem(name, name));
        }
        service.request("POST", "/api/clips/sync", nlohmann::json{{"items", items}},
                        account.accessToken);
    }
    {
        // What the first schema version held: times as the clients sent them, no families.
        db::SqliteDatabase database(path);
        for (const auto& [hash, time] : std::vector<std::pair<std::string, std::string>>{
                 {"east", "2026-12-22T10:00:00+05:00"},
                 {"utc", "2026-12-22T06:00:00.500Z"},
                 {"forever", "9999-12-31T23:59:59Z"},
                 {"garbled", "2024-13-45T99:99:99Z"}}) {
            database.prepare("UPDATE clips SET last_copied_at = ?1 WHERE content_hash = ?2")
                .bind(1, time)
                .bind(2, hash)
                .run();
        }
        // SQLite refuses to drop a column that an index still uses, so each index goes before its
        // column.
        database.execute(
            "DROP TABLE desktop_codes; DROP INDEX users_by_email_key; DROP INDEX tokens_by_user; "
            "ALTER TABLE users DROP COLUMN email_key; "
            "DROP INDEX tokens_by_family; ALTER TABLE tokens DROP COLUMN family; "
            "PRAGMA user_version = 1");
    }
    TestService migrated(testConfig(), {}, path);
    const auto clips =
        migrated.request("GET", "/api/clips", "", account.accessToken).json()["clips"];
    std::map<std::string, std::string> times;
    std::vector<std::string> order;
    for (const auto& clip : clips) {
        times[clip["content"]] = clip["last_copied_at"];
        order.push_back(clip["content"]);
    }
    // 10:00 at +05:00 is 05:00 UTC. Compared as text the old value would sort after the "utc"
    // clip, but as an instant it is an hour earlier, hence its last place in the order below.
    EXPECT_EQ(times["east"], "2026-12-22T05:00:00.000Z");
    EXPECT_EQ(times["utc"], "2026-12-22T06:00:00.500Z");
    EXPECT_EQ(times["forever"], "2027-01-15T08:00:00.000Z");  // the clock's now
    // Month 13 and hour 99 name no instant, so the clip falls back to its creation time. The order
    // check below confirms that clips[0] is this clip.
    EXPECT_EQ(times["garbled"], clips[0]["created_at"]);
    // "garbled" and "forever" now share a time; the newer row comes first.
    EXPECT_EQ(order, (std::vector<std::string>{"garbled", "forever", "utc", "east"}));
    // A token from before families still refreshes, and its reuse is still caught.
    EXPECT_EQ(migrated
                  .request("POST", "/api/extension/refresh",
                           nlohmann::json{{"refresh_token", account.refreshToken}})
                  .status,
              200);
    // The refresh above has spent this token, so sending it again counts as reuse.
    EXPECT_EQ(migrated
                  .request("POST", "/api/extension/refresh",
                           nlohmann::json{{"refresh_token", account.refreshToken}})
                  .status,
              401);
    EXPECT_EQ(migrated.logLines().size(), 1u);
}

}  // namespace
}  // namespace fw::test
