// Account rows and token rows; the raw tokens leave this file only in IssuedTokens.
#include "store/accounts.h"

#include "util/text.h"

#include <nlohmann/json.hpp>

namespace fw {
namespace {

std::string newToken() {
    return base64Url(randomBytes(32));
}

// On PostgreSQL the notification goes out when the transaction commits, to every instance;
// an SQLite service is one process, whose caller tells its hub itself.
void announceRevocation(db::Database& database, const TokenRevocation& revocation) {
    if (database.dialect() != db::Dialect::Postgres) return;
    database.prepare("SELECT pg_notify(?1, ?2)")
        .bind(1, kRevocationChannel)
        .bind(2, revocationPayload(revocation))
        .run();
}

constexpr std::string_view kUserColumns =
    "id, email, plan_tier, max_history_items, email_confirmed, password_hash, password_salt, "
    "password_iterations";

UserWithPassword readUser(const db::Statement& row) {
    return UserWithPassword{
        User{row.text(0), row.text(1), row.text(2), row.integer(3), row.integer(4) != 0},
        PasswordHash{row.text(5), row.text(6), static_cast<int>(row.integer(7))}};
}

}  // namespace

PasswordHash hashPassword(std::string_view password, int iterations) {
    const Bytes salt = randomBytes(16);
    return PasswordHash{toHex(pbkdf2Sha256(password, salt, iterations, 32)), toHex(salt),
                        iterations};
}

bool verifyPassword(std::string_view password, const PasswordHash& stored) {
    const auto salt = fromHex(stored.saltHex);
    if (!salt || stored.iterations <= 0) return false;
    const std::string candidate = toHex(pbkdf2Sha256(password, *salt, stored.iterations, 32));
    return constantTimeEquals(candidate, stored.hashHex);
}

std::optional<UserWithPassword> findUserByEmail(db::Database& database, const EmailAddress& email) {
    auto row = database.prepare("SELECT " + std::string(kUserColumns) +
                                " FROM users WHERE email = ?1 OR email_key = ?2 "
                                "ORDER BY CASE WHEN email = ?1 THEN 0 ELSE 1 END LIMIT 1");
    row.bind(1, email.typed).bind(2, email.key);
    if (!row.step()) return std::nullopt;
    return readUser(row);
}

std::optional<User> findUserById(db::Database& database, std::string_view id) {
    auto row =
        database.prepare("SELECT " + std::string(kUserColumns) + " FROM users WHERE id = ?1");
    row.bind(1, id);
    if (!row.step()) return std::nullopt;
    return readUser(row).user;
}

std::optional<User> createUser(db::Database& database, const EmailAddress& email,
                               const PasswordHash& password, bool emailConfirmed,
                               std::int64_t nowMillis) {
    // An address stored exactly, or one whose key is taken, conflicts alike.
    auto insert = database.prepare(
        "INSERT INTO users (id, email, email_key, password_hash, password_salt, "
        "password_iterations, email_confirmed, created_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT DO NOTHING");
    const std::string id = newUuid();
    insert.bind(1, id)
        .bind(2, email.display)
        .bind(3, email.key)
        .bind(4, password.hashHex)
        .bind(5, password.saltHex)
        .bind(6, std::int64_t{password.iterations})
        .bindBool(7, emailConfirmed)
        .bind(8, isoTime(nowMillis));
    insert.run();
    if (database.changes() != 1) return std::nullopt;
    return findUserById(database, id);
}

bool confirmEmail(db::Database& database, std::string_view userId) {
    auto update = database.prepare("UPDATE users SET email_confirmed = 1 WHERE id = ?1");
    update.bind(1, userId).run();
    return database.changes() == 1;
}

std::vector<IterationShare> passwordIterationShares(db::Database& database) {
    auto rows = database.prepare(
        "SELECT password_iterations, COUNT(*) FROM users GROUP BY password_iterations "
        "ORDER BY password_iterations");
    std::vector<IterationShare> shares;
    while (rows.step()) {
        shares.push_back(IterationShare{static_cast<int>(rows.integer(0)), rows.integer(1)});
    }
    return shares;
}

void setPasswordHash(db::Database& database, std::string_view userId, const PasswordHash& hash) {
    database
        .prepare(
            "UPDATE users SET password_hash = ?1, password_salt = ?2, password_iterations = ?3 "
            "WHERE id = ?4")
        .bind(1, hash.hashHex)
        .bind(2, hash.saltHex)
        .bind(3, std::int64_t{hash.iterations})
        .bind(4, userId)
        .run();
}

IssuedTokens issueTokens(db::Database& database, std::string_view userId, std::int64_t nowSeconds,
                         const TokenLifetimes& lifetimes, std::string_view family) {
    // Expired rows are dead weight; dropping them here keeps the table small without a timer.
    database.prepare("DELETE FROM tokens WHERE expires_at <= ?1").bind(1, nowSeconds).run();

    const std::string chain = family.empty() ? newToken() : std::string(family);
    IssuedTokens tokens{newToken(), newToken(), nowSeconds + lifetimes.accessSeconds};
    const auto insert = [&](const std::string& token, std::string_view kind,
                            std::int64_t expiresAt) {
        database
            .prepare(
                "INSERT INTO tokens (token_hash, user_id, kind, expires_at, family) "
                "VALUES (?1, ?2, ?3, ?4, ?5)")
            .bind(1, sha256Hex(token))
            .bind(2, userId)
            .bind(3, kind)
            .bind(4, expiresAt)
            .bind(5, chain)
            .run();
    };
    insert(tokens.accessToken, "access", tokens.expiresAt);
    insert(tokens.refreshToken, "refresh", nowSeconds + lifetimes.refreshSeconds);
    return tokens;
}

std::optional<TokenOwner> userForAccessToken(db::Database& database, std::string_view token,
                                             std::int64_t nowSeconds) {
    auto row = database.prepare(
        "SELECT user_id, expires_at, family FROM tokens WHERE token_hash = ?1 AND kind = 'access' "
        "AND expires_at > ?2");
    row.bind(1, sha256Hex(token)).bind(2, nowSeconds);
    if (!row.step()) return std::nullopt;
    const std::string userId = row.text(0);
    const std::int64_t expiresAt = row.integer(1);
    std::string family = row.text(2);
    auto user = findUserById(database, userId);
    if (!user) return std::nullopt;
    return TokenOwner{std::move(*user), expiresAt, std::move(family)};
}

RefreshSpend spendRefreshToken(db::Database& database, std::string_view token,
                               std::int64_t nowSeconds) {
    const std::string hash = sha256Hex(token);
    // One statement both checks and spends, so that of requests racing with the same token (on
    // any number of instances) exactly one finds it unused; the others wait for its row lock,
    // then find it spent and count as reuse.
    auto spent = database.prepare(
        "UPDATE tokens SET used = 1 WHERE token_hash = ?1 AND kind = 'refresh' AND used = 0 "
        "AND expires_at > ?2 RETURNING user_id, family");
    spent.bind(1, hash).bind(2, nowSeconds);
    if (spent.step())
        return RefreshSpend{RefreshSpend::Result::Spent, spent.text(0), spent.text(1)};

    auto row = database.prepare(
        "SELECT user_id, family FROM tokens WHERE token_hash = ?1 AND kind = 'refresh' "
        "AND expires_at > ?2");
    row.bind(1, hash).bind(2, nowSeconds);
    if (!row.step()) return {};
    RefreshSpend spend{RefreshSpend::Result::Reused, row.text(0), row.text(1), 0};
    database.prepare("DELETE FROM tokens WHERE family = ?1").bind(1, spend.family).run();
    spend.revokedTokens = database.changes();
    announceRevocation(database, TokenRevocation{spend.userId, spend.family});
    return spend;
}

int revokeUserTokens(db::Database& database, std::string_view userId) {
    auto sessions =
        database.prepare("SELECT COUNT(DISTINCT family) FROM tokens WHERE user_id = ?1");
    sessions.bind(1, userId);
    const int count = sessions.step() ? static_cast<int>(sessions.integer(0)) : 0;
    database.prepare("DELETE FROM tokens WHERE user_id = ?1").bind(1, userId).run();
    announceRevocation(database, TokenRevocation{std::string(userId), std::nullopt});
    return count;
}

std::string revocationPayload(const TokenRevocation& revocation) {
    return nlohmann::json{{"user_id", revocation.userId},
                          {"family", revocation.family ? nlohmann::json(*revocation.family)
                                                       : nlohmann::json(nullptr)}}
        .dump();
}

std::optional<TokenRevocation> parseRevocationPayload(std::string_view payload) {
    const auto json = nlohmann::json::parse(payload, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto user = json.find("user_id");
    const auto family = json.find("family");
    if (user == json.end() || !user->is_string() || family == json.end() ||
        !(family->is_string() || family->is_null())) {
        return std::nullopt;
    }
    return TokenRevocation{user->get<std::string>(), family->is_string()
                                                         ? std::optional(family->get<std::string>())
                                                         : std::nullopt};
}

std::vector<std::string> liveAccessFamilies(db::Database& database, std::string_view userId) {
    auto rows = database.prepare(
        "SELECT DISTINCT family FROM tokens WHERE user_id = ?1 AND kind = 'access'");
    rows.bind(1, userId);
    std::vector<std::string> families;
    while (rows.step()) families.push_back(rows.text(0));
    return families;
}

}  // namespace fw
