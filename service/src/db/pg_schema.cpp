// The schema's history in PostgreSQL's dialect: the same tables, columns and version numbers as
// the SQLite history, each entry never edited once shipped.
#include "db/schema.h"

#include <array>
#include <string>

namespace fw::db {
namespace {

struct Migration {
    const char* sql;
    void (*convert)(Database& database, std::int64_t nowMillis);
    // A conversion with things to tell the operator.
    void (*convertAndReport)(Database& database, const MigrationLog& log) = nullptr;
};

// Times are canonical UTC text compared byte by byte, hence COLLATE "C". `rowid` keeps the
// insertion order that SQLite's implicit rowid gives, for ties in listings. Every change of a
// clip row announces its id, owner and kind on the channel "ferrowyn_clips" when its
// transaction commits; each service instance reads the row and tells its own sockets.
const std::array<Migration, 4> kMigrations = {{
    {R"sql(
CREATE TABLE users (
    id TEXT PRIMARY KEY,
    email TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    password_salt TEXT NOT NULL,
    password_iterations BIGINT NOT NULL,
    email_confirmed BIGINT NOT NULL DEFAULT 1,
    plan_tier TEXT NOT NULL DEFAULT 'free',
    max_history_items BIGINT NOT NULL DEFAULT 200,
    created_at TEXT COLLATE "C" NOT NULL,
    vault_e2ee_enabled BIGINT NOT NULL DEFAULT 0,
    vault_kdf_salt TEXT,
    vault_kdf_iterations BIGINT,
    vault_wrapped_key TEXT
);
CREATE TABLE tokens (
    token_hash TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    kind TEXT NOT NULL CHECK (kind IN ('access', 'refresh')),
    expires_at BIGINT NOT NULL,
    used BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX tokens_by_expiry ON tokens(expires_at);
CREATE TABLE collections (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    color TEXT,
    created_at TEXT COLLATE "C" NOT NULL,
    rowid BIGINT GENERATED ALWAYS AS IDENTITY
);
CREATE INDEX collections_by_user ON collections(user_id);
CREATE TABLE clips (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    content TEXT NOT NULL,
    content_hash TEXT NOT NULL,
    clip_type TEXT NOT NULL DEFAULT 'text',
    source_domain TEXT,
    is_pinned BIGINT NOT NULL DEFAULT 0,
    is_secret BIGINT NOT NULL DEFAULT 0,
    secret_label TEXT,
    encryption_version TEXT,
    use_count BIGINT NOT NULL DEFAULT 1,
    collection_id TEXT REFERENCES collections(id) ON DELETE SET NULL,
    tags TEXT NOT NULL DEFAULT '[]',
    shortcut TEXT,
    note TEXT,
    metadata TEXT,
    created_at TEXT COLLATE "C" NOT NULL,
    last_copied_at TEXT COLLATE "C" NOT NULL,
    deleted_at TEXT COLLATE "C",
    rowid BIGINT GENERATED ALWAYS AS IDENTITY,
    UNIQUE (user_id, content_hash)
);
CREATE INDEX clips_by_user_order ON clips(user_id, is_pinned, last_copied_at);
CREATE FUNCTION clips_announce() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    changed clips;
BEGIN
    IF TG_OP = 'DELETE' THEN changed := OLD; ELSE changed := NEW; END IF;
    PERFORM pg_notify('ferrowyn_clips', json_build_object(
        'id', changed.id, 'user_id', changed.user_id, 'type', TG_OP)::text);
    RETURN NULL;
END
$$;
CREATE TRIGGER clips_changed AFTER INSERT OR UPDATE OR DELETE ON clips
    FOR EACH ROW EXECUTE FUNCTION clips_announce();
)sql",
     nullptr},
    // Tokens issued by one sign-in and its refreshes form a family, revoked together when a
    // spent refresh token comes back; older tokens each start a family of their own.
    {R"sql(
ALTER TABLE tokens ADD COLUMN family TEXT;
UPDATE tokens SET family = token_hash;
CREATE INDEX tokens_by_family ON tokens(family);
)sql",
     canonicalClipTimes},
    // Accounts are found by a key that all spellings of their address share, so look-alike
    // addresses cannot make a second account; tokens are found by their owner, for revoking
    // them all and for checking the realtime channels they opened. Clip content becomes bytes,
    // as text cannot hold a NUL character and a clip is kept exactly as copied.
    {R"sql(
ALTER TABLE users ADD COLUMN email_key TEXT;
CREATE UNIQUE INDEX users_by_email_key ON users(email_key);
CREATE INDEX tokens_by_user ON tokens(user_id, kind);
ALTER TABLE clips ALTER COLUMN content TYPE bytea USING convert_to(content, 'UTF8');
)sql",
     nullptr, assignEmailKeys},
    // One-time codes of the desktop's browser sign-in, redeemed with the app's verifier.
    {R"sql(
CREATE TABLE desktop_codes (
    code_hash TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    challenge TEXT NOT NULL,
    expires_at BIGINT NOT NULL,
    used BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX desktop_codes_by_expiry ON desktop_codes(expires_at);
)sql",
     nullptr},
}};

// An arbitrary constant: the advisory lock that lets one starting instance migrate at a time.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(727100017)";

}  // namespace

int migratePostgres(Database& database, std::int64_t nowMillis, const MigrationLog& log, int upTo) {
    Transaction transaction(database);
    database.execute(kMigrationLock);
    database.execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    auto row = database.prepare("SELECT version FROM schema_version");
    int version = row.step() ? static_cast<int>(row.integer(0)) : -1;
    if (version < 0) {
        database.execute("INSERT INTO schema_version (version) VALUES (0)");
        version = 0;
    }
    while (version < static_cast<int>(kMigrations.size()) && version < upTo) {
        const Migration& step = kMigrations[static_cast<std::size_t>(version)];
        database.execute(step.sql);
        if (step.convert) step.convert(database, nowMillis);
        if (step.convertAndReport) step.convertAndReport(database, log);
        ++version;
        database.prepare("UPDATE schema_version SET version = ?1")
            .bind(1, std::int64_t{version})
            .run();
    }
    transaction.commit();
    return version;
}

}  // namespace fw::db
