// An in-process service on a free loopback port with a manual clock, for the HTTP tests; on the
// test cluster's PostgreSQL when FW_TEST_POSTGRES is set (see support/test_database.h).
#pragma once

#include "api/app.h"
#include "net/server.h"
#include "realtime/change_relay.h"
#include "realtime/hub.h"
#include "store/store.h"
#include "support/http_client.h"
#include "support/test_database.h"
#include "util/clock.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fw::test {

// Fast hashing, everything else as shipped.
ApiConfig testConfig();

struct Account {
    std::string email;
    std::string accessToken;
    std::string refreshToken;
    std::string userId;
};

class TestService {
  public:
    explicit TestService(ApiConfig config = testConfig(), ServerLimits limits = {},
                         const std::string& databasePath = ":memory:");
    // An instance on a database another owns, such as a second instance on one PostgreSQL
    // database.
    explicit TestService(const DatabaseSettings& shared, ApiConfig config = testConfig());
    ~TestService();

    unsigned short port() const { return port_; }
    ManualClock& clock() { return clock_; }
    Store& store() { return store_; }
    Hub& hub() { return hub_; }

    // A request body given as raw text or as JSON.
    struct Body {
        Body() = default;
        Body(const char* raw) : text(raw) {}
        Body(std::string raw) : text(std::move(raw)) {}
        Body(const nlohmann::json& json) : text(json.dump()) {}
        std::string text;
    };
    HttpReply request(const std::string& method, const std::string& target, const Body& body = {},
                      const std::string& token = {}) {
        return httpRequest(port_, method, target, body.text, token);
    }
    // Creates an account through the API and returns its session.
    Account signUp(const std::string& email, const std::string& password = "clip-sync-pass");
    // What the service has logged so far.
    std::vector<std::string> logLines();

  private:
    TestService(TestDatabase database, ApiConfig config, ServerLimits limits);
    void keepLogLine(const std::string& line);

    std::mutex logMutex_;
    std::vector<std::string> log_;
    ManualClock clock_;
    TestDatabase database_;
    Store store_;
    Hub hub_;
    ChangeRelay relay_;
    App app_;
    Server server_;
    unsigned short port_ = 0;
};

// What an admin command run on a test service's store printed and answered.
struct AdminRun {
    int status = 0;
    std::string out;
    std::string err;
};
AdminRun runAdmin(TestService& service, const std::vector<std::string>& command,
                  const std::string& input = "", const ApiConfig& config = testConfig());

// A minimal sync upload item as the desktop client builds it.
nlohmann::json uploadItem(const std::string& content, const std::string& hash);

}  // namespace fw::test
