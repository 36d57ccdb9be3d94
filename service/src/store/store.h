// The service's storage: an SQLite connection behind one mutex, or a few PostgreSQL connections
// shared by every request thread, with reconnection when the server goes away.
#pragma once

#include "db/database.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fw {

struct DatabaseSettings {
    // An SQLite file, ":memory:", or a postgresql:// URL without its password.
    std::string location;
    std::string password;  // PostgreSQL only
};

class Store {
  public:
    // ":memory:" keeps everything in memory; any other path is a database file (WAL mode), and a
    // postgresql:// URL a shared server. Migrations run at once, with the system clock's time or
    // `nowMillis`. Throws db::Error (db::Unavailable when the server cannot be reached).
    explicit Store(const std::string& path);
    Store(const std::string& path, std::int64_t nowMillis);
    Store(const DatabaseSettings& settings, std::int64_t nowMillis);
    ~Store();

    db::Dialect dialect() const { return dialect_; }
    // True when the database itself announces clip changes to every instance (PostgreSQL), so
    // writers must not tell the local hub as well.
    bool announcesChanges() const { return dialect_ == db::Dialect::Postgres; }
    const DatabaseSettings& settings() const { return settings_; }
    // Lost and regained connections are reported here; standard error unless replaced.
    void setLog(std::function<void(const std::string&)> log);

    // Runs `work` with a connection of its own. When the server has gone away or gave the
    // transaction up, the work runs again on a fresh connection, for up to about ten seconds;
    // keep slow work (PBKDF2) and anything but storage outside.
    template <typename Work>
    auto with(Work&& work) {
        for (int attempt = 1;; ++attempt) {
            Lease lease(*this);
            try {
                auto& database = lease.database();
                if constexpr (std::is_void_v<decltype(work(database))>) {
                    work(database);
                    recovered();
                    return;
                } else {
                    auto result = work(database);
                    recovered();
                    return result;
                }
            } catch (const db::Unavailable& error) {
                lease.drop();
                if (!waitToRetry(attempt, error.what())) throw;
            } catch (const db::Conflict&) {
                if (attempt >= kConflictAttempts) throw;
            }
        }
    }

  private:
    static constexpr int kConflictAttempts = 5;

    struct Slot {
        std::unique_ptr<db::Database> database;
        bool busy = false;
    };
    // One connection, taken from the pool for the length of one piece of work.
    class Lease {
      public:
        explicit Lease(Store& store);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        // Connects first when the slot has no connection; throws db::Unavailable.
        db::Database& database();
        // Forgets a broken connection; the next lease of this slot connects afresh.
        void drop() { store_.slots_[index_].database.reset(); }

      private:
        Store& store_;
        std::size_t index_;
    };

    std::unique_ptr<db::Database> open() const;
    bool waitToRetry(int attempt, const std::string& reason);
    void recovered();

    DatabaseSettings settings_;
    db::Dialect dialect_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<Slot> slots_;
    std::atomic<bool> outage_ = false;
    std::mutex logMutex_;
    std::function<void(const std::string&)> log_;
};

}  // namespace fw
