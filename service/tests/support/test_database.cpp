// Each test gets a database of its own, created from the cluster's maintenance database.
#include "support/test_database.h"

#include "crypto/crypto.h"
#include "db/postgres.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

namespace fw::test {
namespace {

void runAdmin(const TestCluster& cluster, const std::string& sql) {
    db::PostgresDatabase admin(db::PostgresTarget{cluster.url("postgres"), cluster.password});
    admin.execute(sql);
}

}  // namespace

TestCluster readCluster(const std::string& infoFile) {
    std::ifstream file(infoFile);
    std::map<std::string, std::string> fields;
    for (std::string line; std::getline(file, line);) {
        if (const auto equals = line.find('='); equals != std::string::npos) {
            fields[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    TestCluster cluster{fields["port"], fields["user"], fields["password_file"], {}};
    std::ifstream password(cluster.passwordFile);
    if (cluster.port.empty() || !std::getline(password, cluster.password)) {
        throw std::runtime_error("no test cluster described in " + infoFile);
    }
    return cluster;
}

std::optional<TestCluster> testCluster() {
    const char* info = std::getenv("FW_TEST_POSTGRES");
    if (!info || !*info) return std::nullopt;
    return readCluster(info);
}

TestDatabase::TestDatabase(const std::string& location) : settings_{location, {}} {
    if (location != ":memory:") return;
    if (const auto cluster = testCluster()) create(*cluster);
}

TestDatabase::TestDatabase(const TestCluster& cluster) {
    create(cluster);
}

void TestDatabase::create(const TestCluster& cluster) {
    cluster_ = cluster;
    // Generated here, never outside input: safe to splice into the statement.
    name_ = "fw_test_" + toHex(randomBytes(8));
    runAdmin(cluster, "CREATE DATABASE " + name_);
    settings_ = DatabaseSettings{cluster.url(name_), cluster.password};
}

TestDatabase::~TestDatabase() {
    if (name_.empty()) return;
    try {
        runAdmin(*cluster_, "DROP DATABASE " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // The cluster goes away with its folder at the end of the run anyway.
    }
}

}  // namespace fw::test
