// The database a test service stores into: SQLite as asked, or a fresh PostgreSQL database in
// the test cluster when FW_TEST_POSTGRES names that cluster's information file.
#pragma once

#include "store/store.h"

#include <optional>
#include <string>
#include <utility>

namespace fw::test {

// A running throw-away cluster (see pg-cluster), as its information file describes it.
struct TestCluster {
    std::string port;
    std::string user;
    std::string passwordFile;
    std::string password;
    std::string url(const std::string& database) const {
        return "postgresql://" + user + "@127.0.0.1:" + port + "/" + database;
    }
};
// The cluster an information file describes; throws when it is unreadable.
TestCluster readCluster(const std::string& infoFile);
// The cluster named by FW_TEST_POSTGRES, or nullopt when it is unset; throws when it is set but
// unreadable.
std::optional<TestCluster> testCluster();

class TestDatabase {
  public:
    // ":memory:" becomes a new PostgreSQL database when a test cluster is set; any other
    // location stays an SQLite file. Throws when the database cannot be created.
    explicit TestDatabase(const std::string& location);
    // A new PostgreSQL database in `cluster`.
    explicit TestDatabase(const TestCluster& cluster);
    // A database made elsewhere, used as it is and left in place.
    explicit TestDatabase(DatabaseSettings existing) : settings_(std::move(existing)) {}
    ~TestDatabase();
    TestDatabase(TestDatabase&& other) noexcept
        : settings_(std::move(other.settings_)),
          cluster_(std::move(other.cluster_)),
          name_(std::exchange(other.name_, {})) {}
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const DatabaseSettings& settings() const { return settings_; }

  private:
    void create(const TestCluster& cluster);

    DatabaseSettings settings_;
    std::optional<TestCluster> cluster_;
    std::string name_;
};

}  // namespace fw::test
