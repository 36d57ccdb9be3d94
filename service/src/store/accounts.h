// Accounts, password hashes and bearer tokens (stored only as SHA-256 hashes).
#pragma once

#include "crypto/crypto.h"
#include "db/database.h"
#include "util/email.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fw {

struct User {
    std::string id;
    std::string email;
    std::string planTier;
    std::int64_t maxHistoryItems = 200;
    bool emailConfirmed = true;
};

struct PasswordHash {
    std::string hashHex;
    std::string saltHex;
    int iterations = 0;
};

struct UserWithPassword {
    User user;
    PasswordHash password;
};

struct IssuedTokens {
    std::string accessToken;
    std::string refreshToken;
    std::int64_t expiresAt = 0;  // access-token expiry, seconds since the epoch
};

struct TokenLifetimes {
    std::int64_t accessSeconds = 3600;
    std::int64_t refreshSeconds = std::int64_t{30} * 24 * 3600;
};

// Slow on purpose (PBKDF2); call without holding the store lock.
PasswordHash hashPassword(std::string_view password, int iterations);
bool verifyPassword(std::string_view password, const PasswordHash& stored);

// The account with exactly this address, else the one holding its key (any spelling of it).
std::optional<UserWithPassword> findUserByEmail(db::Database& database, const EmailAddress& email);
std::optional<User> findUserById(db::Database& database, std::string_view id);
// nullopt when the address, or any spelling of it, is taken.
std::optional<User> createUser(db::Database& database, const EmailAddress& email,
                               const PasswordHash& password, bool emailConfirmed,
                               std::int64_t nowMillis);
bool confirmEmail(db::Database& database, std::string_view userId);
struct IterationShare {
    int iterations = 0;
    std::int64_t accounts = 0;
};
// The iteration counts of the stored password hashes, each with how many accounts have it.
std::vector<IterationShare> passwordIterationShares(db::Database& database);

// Replaces the account's password hash (after a sign-in with an older iteration count, or a
// change by the admin).
void setPasswordHash(db::Database& database, std::string_view userId, const PasswordHash& hash);

// A new access and refresh token. Both belong to `family`, the chain of refreshes that began
// with one sign-in; an empty family starts a new chain.
IssuedTokens issueTokens(db::Database& database, std::string_view userId, std::int64_t nowSeconds,
                         const TokenLifetimes& lifetimes, std::string_view family = {});

struct TokenOwner {
    User user;
    std::int64_t expiresAt = 0;
    std::string family;  // the sign-in the token belongs to, for revoking what it opened
};
// The user behind an unexpired access token.
std::optional<TokenOwner> userForAccessToken(db::Database& database, std::string_view token,
                                             std::int64_t nowSeconds);
struct RefreshSpend {
    enum class Result {
        Spent,    // known, unused and unexpired: now used, issue the next pair in `family`
        Reused,   // already spent once: a copy is in someone else's hands
        Unknown,  // never issued, expired, or revoked
    };
    Result result = Result::Unknown;
    std::string userId;
    std::string family;
    int revokedTokens = 0;  // for Reused: every token of the family, access tokens included
};
// Spends a refresh token once. Presenting a spent one again revokes its whole family, so that
// whichever of the thief and the user refreshed first loses the session as well.
RefreshSpend spendRefreshToken(db::Database& database, std::string_view token,
                               std::int64_t nowSeconds);

// Tokens taken back before their time: those of one sign-in, or every one of an account.
struct TokenRevocation {
    std::string userId;
    std::optional<std::string> family;  // nullopt: every family of the user
};

// Deletes every token of the account (a password change); returns how many sign-ins (token
// families) that ended. Like the revocation
// of a family after reuse, it is announced on PostgreSQL (channel kRevocationChannel) when the
// transaction commits, so that every instance closes the realtime channels those tokens opened.
int revokeUserTokens(db::Database& database, std::string_view userId);

constexpr const char* kRevocationChannel = "ferrowyn_revocations";

// The announcement's payload and its reading; nullopt for a payload that is not one.
std::string revocationPayload(const TokenRevocation& revocation);
std::optional<TokenRevocation> parseRevocationPayload(std::string_view payload);

// The families that still hold an access token of the user: a realtime channel opened with a
// token of any other family has been revoked.
std::vector<std::string> liveAccessFamilies(db::Database& database, std::string_view userId);

}  // namespace fw
