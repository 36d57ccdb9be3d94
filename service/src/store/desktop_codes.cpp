// Code rows: hash, owner, challenge, expiry, spent flag. Rows stay an hour past their expiry, so
// that a late or repeated redemption is told what happened to its code.
#include "store/desktop_codes.h"

#include "crypto/crypto.h"

namespace fw {
namespace {

constexpr std::int64_t kKeptAfterExpirySeconds = 3600;

}  // namespace

std::string codeChallengeOf(std::string_view verifier) {
    return base64Url(fromHex(sha256Hex(verifier)).value_or(Bytes{}));
}

DesktopCode createDesktopCode(db::Database& database, std::string_view userId,
                              std::string_view challenge, std::int64_t nowSeconds) {
    database.prepare("DELETE FROM desktop_codes WHERE expires_at <= ?1")
        .bind(1, nowSeconds - kKeptAfterExpirySeconds)
        .run();
    DesktopCode issued{base64Url(randomBytes(32)), nowSeconds + kDesktopCodeSeconds};
    database
        .prepare(
            "INSERT INTO desktop_codes (code_hash, user_id, challenge, expires_at) "
            "VALUES (?1, ?2, ?3, ?4)")
        .bind(1, sha256Hex(issued.code))
        .bind(2, userId)
        .bind(3, challenge)
        .bind(4, issued.expiresAt)
        .run();
    return issued;
}

CodeRedemption redeemDesktopCode(db::Database& database, std::string_view code,
                                 std::string_view challenge, std::int64_t nowSeconds) {
    const std::string hash = sha256Hex(code);
    database
        .prepare(
            "UPDATE desktop_codes SET used = 1 WHERE code_hash = ?1 AND used = 0 "
            "AND expires_at > ?2 AND challenge = ?3")
        .bind(1, hash)
        .bind(2, nowSeconds)
        .bind(3, challenge)
        .run();
    const bool spent = database.changes() == 1;
    auto row = database.prepare(
        "SELECT user_id, used, expires_at, challenge FROM desktop_codes WHERE code_hash = ?1");
    row.bind(1, hash);
    if (!row.step()) return {};
    using Result = CodeRedemption::Result;
    if (spent) return {Result::Redeemed, row.text(0)};
    if (row.integer(1) != 0) return {Result::Used, row.text(0)};
    if (row.integer(2) <= nowSeconds) return {Result::Expired, {}};
    return {Result::WrongVerifier, {}};
}

}  // namespace fw
