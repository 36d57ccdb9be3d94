// Versioned schema migrations, applied in order at start-up.
#pragma once

#include "db/database.h"

#include <cstdint>

namespace fw::db {

// Brings an SQLite database to the newest schema version; returns that version. Data
// conversions that depend on the time (clamping clip times far ahead) use `nowMillis`. Throws
// db::Error.
int migrate(Database& database, std::int64_t nowMillis);

// The same history for PostgreSQL, with the same version numbers; instances starting at once
// take turns. Throws db::Error.
int migratePostgres(Database& database, std::int64_t nowMillis);

// Stores clip times as canonical UTC text (schema version 2 of both dialects).
void canonicalClipTimes(Database& database, std::int64_t nowMillis);

}  // namespace fw::db
