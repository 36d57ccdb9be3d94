// The schema's history: each entry moves the database one version forward, never edited once
// shipped.
#include "db/schema.h"

#include "util/instant.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace fw::db {

// Clip times arrived as any RFC 3339 text and were compared as text; store them as canonical
// UTC instead. Unreadable copy times fall back to the creation time, and times far ahead are
// clamped as new uploads are.
void canonicalClipTimes(Database& database, std::int64_t nowMillis) {
    auto rows = database.prepare("SELECT id, created_at, last_copied_at, deleted_at FROM clips");
    struct Times {
        std::string id;
        std::string created;
        std::string copied;
        std::optional<std::string> deleted;
    };
    std::vector<Times> converted;
    const auto canonical = [&](const std::string& text, std::int64_t fallback) {
        return canonicalTime(clampToNow(parseInstant(text).value_or(fallback), nowMillis));
    };
    while (rows.step()) {
        const std::int64_t created = parseInstant(rows.text(1)).value_or(nowMillis);
        const auto deleted = rows.optionalText(3);
        converted.push_back(
            Times{rows.text(0), canonical(rows.text(1), created), canonical(rows.text(2), created),
                  deleted ? std::optional(canonical(*deleted, nowMillis)) : std::nullopt});
    }
    for (const auto& times : converted) {
        database
            .prepare(
                "UPDATE clips SET created_at = ?1, last_copied_at = ?2, deleted_at = ?3 "
                "WHERE id = ?4")
            .bind(1, times.created)
            .bind(2, times.copied)
            .bind(3, times.deleted)
            .bind(4, times.id)
            .run();
    }
}

namespace {

struct Migration {
    const char* sql;
    void (*convert)(Database& database, std::int64_t nowMillis);
    // A conversion with things to tell the operator.
    void (*convertAndReport)(Database& database, const MigrationLog& log) = nullptr;
};

const std::array<Migration, 4> kMigrations = {{
    {R"sql(
CREATE TABLE users (
    id TEXT PRIMARY KEY,
    email TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    password_salt TEXT NOT NULL,
    password_iterations INTEGER NOT NULL,
    email_confirmed INTEGER NOT NULL DEFAULT 1,
    plan_tier TEXT NOT NULL DEFAULT 'free',
    max_history_items INTEGER NOT NULL DEFAULT 200,
    created_at TEXT NOT NULL,
    vault_e2ee_enabled INTEGER NOT NULL DEFAULT 0,
    vault_kdf_salt TEXT,
    vault_kdf_iterations INTEGER,
    vault_wrapped_key TEXT
);
CREATE TABLE tokens (
    token_hash TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    kind TEXT NOT NULL CHECK (kind IN ('access', 'refresh')),
    expires_at INTEGER NOT NULL,
    used INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX tokens_by_expiry ON tokens(expires_at);
CREATE TABLE collections (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    color TEXT,
    created_at TEXT NOT NULL
);
CREATE INDEX collections_by_user ON collections(user_id);
CREATE TABLE clips (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    content TEXT NOT NULL,
    content_hash TEXT NOT NULL,
    clip_type TEXT NOT NULL DEFAULT 'text',
    source_domain TEXT,
    is_pinned INTEGER NOT NULL DEFAULT 0,
    is_secret INTEGER NOT NULL DEFAULT 0,
    secret_label TEXT,
    encryption_version TEXT,
    use_count INTEGER NOT NULL DEFAULT 1,
    collection_id TEXT REFERENCES collections(id) ON DELETE SET NULL,
    tags TEXT NOT NULL DEFAULT '[]',
    shortcut TEXT,
    note TEXT,
    metadata TEXT,
    created_at TEXT NOT NULL,
    last_copied_at TEXT NOT NULL,
    deleted_at TEXT,
    UNIQUE (user_id, content_hash)
);
CREATE INDEX clips_by_user_order ON clips(user_id, is_pinned, last_copied_at);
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
    // them all and for checking the realtime channels they opened.
    {R"sql(
ALTER TABLE users ADD COLUMN email_key TEXT;
CREATE UNIQUE INDEX users_by_email_key ON users(email_key);
CREATE INDEX tokens_by_user ON tokens(user_id, kind);
)sql",
     nullptr, assignEmailKeys},
    // One-time codes of the desktop's browser sign-in, redeemed with the app's verifier.
    {R"sql(
CREATE TABLE desktop_codes (
    code_hash TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    challenge TEXT NOT NULL,
    expires_at INTEGER NOT NULL,
    used INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX desktop_codes_by_expiry ON desktop_codes(expires_at);
)sql",
     nullptr},
}};

int currentVersion(Database& database) {
    auto statement = database.prepare("PRAGMA user_version");
    return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
}

}  // namespace

int migrate(Database& database, std::int64_t nowMillis, const MigrationLog& log, int upTo) {
    int version = currentVersion(database);
    while (version < static_cast<int>(kMigrations.size()) && version < upTo) {
        Transaction transaction(database);
        const Migration& step = kMigrations[static_cast<std::size_t>(version)];
        database.execute(step.sql);
        if (step.convert) step.convert(database, nowMillis);
        if (step.convertAndReport) step.convertAndReport(database, log);
        ++version;
        database.execute("PRAGMA user_version = " + std::to_string(version));
        transaction.commit();
    }
    return version;
}

}  // namespace fw::db
