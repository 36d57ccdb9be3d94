// Opens the database, brings its schema up to date, and lends its connections out.
#include "store/store.h"

#include "db/postgres.h"
#include "db/schema.h"
#include "db/sqlite.h"
#include "util/clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace fw {
namespace {

// Enough for the request threads of one instance; each costs the server a process.
constexpr std::size_t kPostgresConnections = 4;
// About ten seconds of retries before a request is answered 503: enough for a restart or a
// fail-over, short enough that waiting requests do not hold every I/O thread for long.
constexpr int kUnavailableAttempts = 25;

}  // namespace

Store::Store(const std::string& path) : Store(path, SystemClock().nowMillis()) {}

Store::Store(const std::string& path, std::int64_t nowMillis)
    : Store(DatabaseSettings{path, {}}, nowMillis) {}

Store::Store(const DatabaseSettings& settings, std::int64_t nowMillis)
    : settings_(settings),
      dialect_(db::isPostgresUrl(settings.location) ? db::Dialect::Postgres : db::Dialect::Sqlite),
      slots_(dialect_ == db::Dialect::Postgres ? kPostgresConnections : 1),
      log_([](const std::string& line) {
          const std::string text = "ferrowyn-service: " + line + "\n";
          std::fwrite(text.data(), 1, text.size(), stderr);
      }) {
    // The first connection is made here, so an unreachable server fails the start-up at once.
    slots_[0].database = open();
    if (dialect_ == db::Dialect::Postgres) {
        db::migratePostgres(*slots_[0].database, nowMillis, log_);
    } else {
        db::migrate(*slots_[0].database, nowMillis, log_);
    }
}

Store::~Store() = default;

void Store::setLog(std::function<void(const std::string&)> log) {
    const std::lock_guard lock(logMutex_);
    log_ = std::move(log);
}

std::unique_ptr<db::Database> Store::open() const {
    if (dialect_ == db::Dialect::Postgres) {
        return std::make_unique<db::PostgresDatabase>(
            db::PostgresTarget{settings_.location, settings_.password});
    }
    return std::make_unique<db::SqliteDatabase>(settings_.location);
}

bool Store::waitToRetry(int attempt, const std::string& reason) {
    if (!outage_.exchange(true)) {
        const std::lock_guard lock(logMutex_);
        log_("lost the database connection (" + reason + "); reconnecting");
    }
    if (attempt >= kUnavailableAttempts) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(50 * attempt, 500)));
    return true;
}

void Store::recovered() {
    if (!outage_.load(std::memory_order_relaxed)) return;
    if (outage_.exchange(false)) {
        const std::lock_guard lock(logMutex_);
        log_("database connection re-established");
    }
}

Store::Lease::Lease(Store& store) : store_(store), index_(0) {
    std::unique_lock lock(store_.mutex_);
    store_.freed_.wait(lock, [&] {
        return std::any_of(store_.slots_.begin(), store_.slots_.end(),
                           [](const Slot& slot) { return !slot.busy; });
    });
    // Prefer a slot that is already connected.
    std::size_t chosen = store_.slots_.size();
    for (std::size_t i = 0; i < store_.slots_.size(); ++i) {
        if (store_.slots_[i].busy) continue;
        if (chosen == store_.slots_.size() || store_.slots_[i].database) chosen = i;
        if (store_.slots_[i].database) break;
    }
    index_ = chosen;
    store_.slots_[index_].busy = true;
}

Store::Lease::~Lease() {
    {
        const std::lock_guard lock(store_.mutex_);
        store_.slots_[index_].busy = false;
    }
    store_.freed_.notify_one();
}

db::Database& Store::Lease::database() {
    auto& slot = store_.slots_[index_];
    if (!slot.database) slot.database = store_.open();
    return *slot.database;
}

}  // namespace fw
