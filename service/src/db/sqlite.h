// The embedded backend: one SQLite connection with a cache of prepared statements.
#pragma once

#include "db/database.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw::db {

class SqliteDatabase : public Database {
  public:
    // Opens (creating) the file at `path`, or a private in-memory database for ":memory:".
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    Dialect dialect() const override { return Dialect::Sqlite; }
    // Reuses a cached statement for the same SQL text; preparing costs more than running.
    Statement prepare(std::string_view sql) override;
    void execute(const std::string& sql) override;
    int changes() const override { return sqlite3_changes(connection_.get()); }
    void begin() override { execute("BEGIN IMMEDIATE"); }

    // Hands a statement back to the cache, reset.
    void giveBack(std::string sql, sqlite3_stmt* statement);

  private:
    std::unordered_map<std::string, std::vector<sqlite3_stmt*>> cache_;

    struct Close {
        void operator()(sqlite3* connection) const { sqlite3_close(connection); }
    };
    std::unique_ptr<sqlite3, Close> connection_;
};

}  // namespace fw::db
