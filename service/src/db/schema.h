// Versioned schema migrations, applied in order at start-up.
#pragma once

#include "db/database.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace fw::db {

// Where a migration tells the operator what it could not convert as asked; one line each.
using MigrationLog = std::function<void(const std::string& line)>;

constexpr int kNewestVersion = std::numeric_limits<int>::max();

// Brings an SQLite database to the newest schema version (or to `upTo`, for tests); returns
// that version. Data conversions that depend on the time (clamping clip times far ahead) use
// `nowMillis`. Throws db::Error.
int migrate(Database& database, std::int64_t nowMillis, const MigrationLog& log,
            int upTo = kNewestVersion);

// The same history for PostgreSQL, with the same version numbers; instances starting at once
// take turns. Throws db::Error.
int migratePostgres(Database& database, std::int64_t nowMillis, const MigrationLog& log,
                    int upTo = kNewestVersion);

// Stores clip times as canonical UTC text (schema version 2 of both dialects).
void canonicalClipTimes(Database& database, std::int64_t nowMillis);

// Gives every account the key of its email address (schema version 3 of both dialects). Of
// accounts whose addresses share a key, the oldest gets it; the others keep their exact address
// and are reported, never merged. Addresses with control characters, which sign-in refuses
// now, are reported too.
void assignEmailKeys(Database& database, const MigrationLog& log);

}  // namespace fw::db
