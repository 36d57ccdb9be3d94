// The service's storage: one SQLite connection behind one mutex, shared by every request thread.
#pragma once

#include "db/sqlite.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace fw {

class Store {
  public:
    // ":memory:" keeps everything in memory; any other path is a database file (WAL mode).
    // Migrations run at once, with the system clock's time or `nowMillis`. Throws db::Error.
    explicit Store(const std::string& path);
    Store(const std::string& path, std::int64_t nowMillis);

    // Runs `work` with the connection while holding the lock; keep slow work (PBKDF2) outside.
    template <typename Work>
    auto with(Work&& work) {
        const std::lock_guard lock(mutex_);
        return work(database_);
    }

  private:
    std::mutex mutex_;
    db::Database database_;
};

}  // namespace fw
