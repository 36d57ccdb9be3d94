// Versioned schema migrations, applied in order at start-up.
#pragma once

#include "db/sqlite.h"

#include <cstdint>

namespace fw::db {

// Brings the database to the newest schema version; returns that version. Data conversions
// that depend on the time (clamping clip times far ahead) use `nowMillis`. Throws db::Error.
int migrate(Database& database, std::int64_t nowMillis);

}  // namespace fw::db
