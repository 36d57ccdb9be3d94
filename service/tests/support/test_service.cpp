// Starts the real server stack in the test process; only the clock is a stand-in.
#include "support/test_service.h"

#include "cli/admin.h"

#include <sstream>
#include <stdexcept>

namespace fw::test {

// Both counts are 1000 and the other settings keep their ApiConfig defaults. The sign-in cost test
// depends on this number: it stores a hash with 3000 iterations and expects a successful sign-in
// to bring it down to 1000.
ApiConfig testConfig() {
    ApiConfig config;
    config.passwordIterations = 1000;
    config.vaultIterations = 1000;
    return config;
}

TestService::TestService(ApiConfig config, ServerLimits limits, const std::string& databasePath)
    : TestService(TestDatabase(databasePath), std::move(config), limits) {}

// The wrapped settings carry no generated database name, so destroying this instance drops
// nothing. The owner of the database must outlive it.
TestService::TestService(const DatabaseSettings& shared, ApiConfig config)
    : TestService(TestDatabase(shared), std::move(config), {}) {}

// Members are built in declaration order, and later ones use earlier ones: the store needs the
// database settings and clock, the hub reads the store, and the relay and app need both. The log
// and its mutex are declared first, so they exist before the relay receives its callback.
TestService::TestService(TestDatabase database, ApiConfig config, ServerLimits limits)
    : clock_(1'800'000'000'000),
      database_(std::move(database)),
      store_(database_.settings(), clock_.nowMillis()),
      hub_(clock_, liveFamiliesIn(store_)),
      relay_(store_, hub_, [this](const std::string& line) { keepLogLine(line); }),
      app_(std::move(config), store_, hub_, clock_),
      server_(app_, limits) {
    app_.setLog([this](const std::string& line) { keepLogLine(line); });
    store_.setLog([this](const std::string& line) { keepLogLine(line); });
    // Port 0 asks the system for a free port. The public URL needs the number that comes back, and
    // the server starts only once that URL is set.
    port_ = server_.listen("127.0.0.1", 0);
    app_.setPublicUrl("http://127.0.0.1:" + std::to_string(port_));
    server_.start();
}

// The relay and server are stopped, and the server waited for, while the members they use still
// exist. Destruction then runs in reverse, so the store is gone before its database is dropped.
TestService::~TestService() {
    relay_.stop();
    server_.stop();
    server_.wait();
}

// Goes through the real HTTP endpoint. A body that is not JSON parses to a discarded value that
// contains no key, so it ends in the exception as well, with the raw reply as its message.
Account TestService::signUp(const std::string& email, const std::string& password) {
    const auto reply =
        request("POST", "/api/extension/auth",
                nlohmann::json{{"mode", "signup"}, {"email", email}, {"password", password}});
    const auto body = reply.json();
    if (reply.status != 200 || !body.contains("access_token")) {
        throw std::runtime_error("sign-up failed: " + reply.body);
    }
    return Account{email, body["access_token"], body["refresh_token"], body["user"]["id"]};
}

void TestService::keepLogLine(const std::string& line) {
    const std::lock_guard lock(logMutex_);
    log_.push_back(line);
}

// Returns a copy made under the lock, so callers can walk it while new lines are still being
// added.
std::vector<std::string> TestService::logLines() {
    const std::lock_guard lock(logMutex_);
    return log_;
}

// Runs the command in this process on the service's own store and clock. `config` is separate from
// the service's, which lets a test hash with other iteration counts than the server uses.
AdminRun runAdmin(TestService& service, const std::vector<std::string>& command,
                  const std::string& input, const ApiConfig& config) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status =
        runAdminCommand(command, config, service.store(), service.clock(), in, out, err);
    return AdminRun{status, out.str(), err.str()};
}

// The hash is sent as given, not computed from `content`, so the caller must supply a matching one
// where that matters.
nlohmann::json uploadItem(const std::string& content, const std::string& hash) {
    return nlohmann::json{{"content", content},
                          {"content_hash", hash},
                          {"source_domain", "desktop:linux"},
                          {"copied_at", "2026-12-22T05:00:00.000Z"},
                          {"clip_type", "text"},
                          {"metadata", nullptr},
                          {"collection_id", nullptr},
                          {"tags", {"desktop"}}};
}

}  // namespace fw::test
