// Benchmark of the storage backends in one run: sync requests per second from eight users and
// realtime fan-out latency, on SQLite, on PostgreSQL with one instance, and with two instances
// sharing one PostgreSQL database. Starts and removes its own PostgreSQL cluster. Prints
// figures only; it never fails on time.
#include "api/app.h"
#include "bench/bench_support.h"
#include "net/server.h"
#include "realtime/change_relay.h"
#include "store/store.h"
#include "support/http_client.h"
#include "support/test_database.h"
#include "util/clock.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

namespace {

using Json = nlohmann::json;
using fw::bench::SteadyClock;
using fw::bench::Subscriber;

constexpr int kWriters = 8;
constexpr int kSyncsPerWriter = 25;
constexpr int kSubscribers = 10;
constexpr int kInserts = 100;

// A whole service stack on a loopback port, as one instance behind a load balancer would be.
struct Instance {
    Instance(const fw::DatabaseSettings& settings, const fw::ApiConfig& config)
        : store(settings, clock.nowMillis()),
          hub(clock, fw::liveFamiliesIn(store)),
          relay(store, hub, [](const std::string& line) { std::cerr << line << "\n"; }),
          app(config, store, hub, clock),
          server(app, fw::ServerLimits{}),
          port(server.listen("127.0.0.1", 0)) {
        app.setPublicUrl("http://127.0.0.1:" + std::to_string(port));
        server.start();
    }
    ~Instance() {
        relay.stop();
        server.stop();
        server.wait();
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    fw::SystemClock clock;
    fw::Store store;
    fw::Hub hub;
    fw::ChangeRelay relay;
    fw::App app;
    fw::Server server;
    unsigned short port;
};

// The throw-away cluster of the service's tests, for the length of the run.
class Cluster {
  public:
    explicit Cluster(const std::filesystem::path& folder) : info_(folder / "cluster.info") {
        if (std::system(command("start").c_str()) != 0) {
            throw std::runtime_error("cannot start a PostgreSQL cluster");
        }
        cluster_ = fw::test::readCluster(info_.string());
    }
    ~Cluster() { [[maybe_unused]] const int ignored = std::system(command("stop").c_str()); }
    Cluster(const Cluster&) = delete;
    Cluster& operator=(const Cluster&) = delete;
    const fw::test::TestCluster& cluster() const { return cluster_; }

  private:
    // Both paths are this program's own (the build's source folder, a mkdtemp folder).
    std::string command(const std::string& verb) const {
        return std::string("'") + FW_PG_CLUSTER_SCRIPT + "' " + verb + " '" + info_.string() + "'";
    }
    std::filesystem::path info_;
    fw::test::TestCluster cluster_;
};

struct Figures {
    double syncsPerSecond = 0;
    double medianMs = 0;
    double p95Ms = 0;
};

struct Account {
    std::string token;
    std::string userId;
};

Account signUp(unsigned short port, const std::string& email) {
    const auto reply = fw::test::httpRequest(
        port, "POST", "/api/extension/auth",
        Json{{"mode", "signup"}, {"email", email}, {"password", "clip-sync-pass"}}.dump());
    const auto session = reply.json();
    return Account{session["access_token"], session["user"]["id"]};
}

// Each sync client is a user of its own, as on a team's service, and the clients are spread
// over the instances round-robin; fan-out writes go through the first instance.
Figures measure(const std::vector<std::unique_ptr<Instance>>& instances, const std::string& name) {
    const auto& first = *instances.front();
    std::vector<Account> users;
    users.reserve(kWriters);
    for (int w = 0; w < kWriters; ++w) {
        users.push_back(signUp(first.port, name + std::to_string(w) + "@example.com"));
    }
    const std::string token = users[0].token;
    const std::string userId = users[0].userId;
    const auto portOf = [&](int i) {
        return instances[static_cast<std::size_t>(i) % instances.size()]->port;
    };

    Figures figures;
    const auto start = SteadyClock::now();
    std::vector<std::thread> writers;
    writers.reserve(kWriters);
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            fw::test::HttpConnection connection(portOf(w));
            for (int i = 0; i < kSyncsPerWriter; ++i) {
                const auto body = Json{{"items", fw::bench::items(i)}};
                connection.send("POST", "/api/clips/sync", body.dump(), users[w].token);
            }
        });
    }
    for (auto& writer : writers) writer.join();
    figures.syncsPerSecond = kWriters * kSyncsPerWriter / fw::bench::secondsSince(start);

    std::vector<std::unique_ptr<Subscriber>> subscribers;
    subscribers.reserve(kSubscribers);
    for (int i = 0; i < kSubscribers; ++i) {
        subscribers.push_back(std::make_unique<Subscriber>(portOf(i), first.app.config().anonKey,
                                                           token, userId, "b" + std::to_string(i)));
    }
    // On PostgreSQL the sync phase's announcements may still be on their way to the sockets.
    const auto all = fw::bench::fanOutLatencies(subscribers, first.port, token, kInserts);
    for (auto& subscriber : subscribers) subscriber->close();
    figures.medianMs = fw::bench::percentile(all, 0.5);
    figures.p95Ms = fw::bench::percentile(all, 0.95);
    return figures;
}

std::vector<std::unique_ptr<Instance>> instancesOn(const fw::DatabaseSettings& settings, int count,
                                                   const fw::ApiConfig& config) {
    std::vector<std::unique_ptr<Instance>> instances;
    instances.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        instances.push_back(std::make_unique<Instance>(settings, config));
    return instances;
}

int run() {
    const auto folder = std::filesystem::path(mkdtemp(
        (std::filesystem::temp_directory_path() / "fw-backends-bench.XXXXXX").string().data()));
    fw::ApiConfig config;
    config.passwordIterations = 1000;
    std::vector<std::pair<std::string, Figures>> rows;
    {
        const auto sqlite = instancesOn({(folder / "bench.sqlite3").string(), {}}, 1, config);
        rows.emplace_back("SQLite, one instance", measure(sqlite, "sqlite"));
    }
    {
        const Cluster cluster(folder);
        const fw::test::TestDatabase one(cluster.cluster());
        rows.emplace_back("PostgreSQL, one instance",
                          measure(instancesOn(one.settings(), 1, config), "pg1"));
        const fw::test::TestDatabase two(cluster.cluster());
        rows.emplace_back("PostgreSQL, two instances",
                          measure(instancesOn(two.settings(), 2, config), "pg2"));
    }
    std::filesystem::remove_all(folder);

    const double baseline = rows.front().second.syncsPerSecond;
    std::printf("%d users x %d syncs of 20 new clips; fan-out of %d inserts to %d subscribers\n",
                kWriters, kSyncsPerWriter, kInserts, kSubscribers);
    std::printf("%-27s %10s %12s %16s %12s\n", "", "sync req/s", "vs SQLite", "fan-out median",
                "p95");
    for (const auto& [name, figures] : rows) {
        std::printf("%-27s %10.0f %11.2fx %13.2f ms %9.2f ms\n", name.c_str(),
                    figures.syncsPerSecond, figures.syncsPerSecond / baseline, figures.medianMs,
                    figures.p95Ms);
    }
    return 0;
}

}  // namespace

int main() {
    try {
        return run();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "ferrowyn-service-backends-bench: %s\n", failure.what());
        return 1;
    }
}
