// The shared backend: a PostgreSQL connection through libpq, for several service instances on
// one database.
#pragma once

#include "db/database.h"

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw::db {

// Where the database is: a postgresql:// URL without a password, and the password apart from it.
struct PostgresTarget {
    std::string url;
    std::string password;  // empty: libpq's own sources (PGPASSFILE, ~/.pgpass)
};

// True for postgresql:// and postgres:// URLs.
bool isPostgresUrl(std::string_view location);

// Why the URL cannot be used (unreadable, or it carries a password), or nullopt when it can.
std::optional<std::string> postgresUrlProblem(const std::string& url);

struct PgConnectionClose {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
using PgConnection = std::unique_ptr<PGconn, PgConnectionClose>;

// Opens a connection; throws Unavailable with libpq's reason (never the password).
PgConnection connectPostgres(const PostgresTarget& target);

class PostgresDatabase : public Database {
  public:
    // Connects at once; throws Unavailable when the server cannot be reached.
    explicit PostgresDatabase(const PostgresTarget& target);

    Dialect dialect() const override { return Dialect::Postgres; }
    Statement prepare(std::string_view sql) override;
    void execute(const std::string& sql) override;
    int changes() const override { return changes_; }
    void begin() override { execute("BEGIN"); }

    struct ResultClear {
        void operator()(PGresult* result) const { PQclear(result); }
    };
    using Result = std::unique_ptr<PGresult, ResultClear>;
    // One bound value: text, or bytes sent in binary form (for a bytea column); none is NULL.
    struct Param {
        std::optional<std::string> value;
        bool binary = false;
    };
    // Runs one statement; throws Unavailable, Conflict or Error.
    Result run(const std::string& sql, const std::vector<Param>& params);

  private:
    Result checked(PGresult* raw);

    PgConnection connection_;
    // SQL text → name of its prepared statement on this connection; parsing and planning
    // cost more than running.
    std::unordered_map<std::string, std::string> prepared_;
    int changes_ = 0;
};

}  // namespace fw::db
