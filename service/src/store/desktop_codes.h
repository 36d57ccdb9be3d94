// One-time sign-in codes for the desktop app's browser sign-in: the sign-in page asks for one
// for the signed-in user, bound to the app's challenge; the app redeems it once, within a
// minute, with the verifier behind that challenge. Codes are stored only as SHA-256 hashes.
#pragma once

#include "db/database.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

inline constexpr std::int64_t kDesktopCodeSeconds = 60;

struct DesktopCode {
    std::string code;
    std::int64_t expiresAt = 0;  // seconds since the epoch
};

// A new code for `userId`, redeemable with the verifier whose S256 challenge is `challenge`.
DesktopCode createDesktopCode(db::Database& database, std::string_view userId,
                              std::string_view challenge, std::int64_t nowSeconds);

struct CodeRedemption {
    enum class Result {
        Redeemed,       // now spent: issue the session of `userId`
        Unknown,        // never issued (or forgotten long after it expired)
        Expired,        // issued, but more than a minute ago
        Used,           // already redeemed once (`userId` is set, for the log)
        WrongVerifier,  // the verifier's challenge is not the one the code is bound to
    };
    Result result = Result::Unknown;
    std::string userId;
};

// Spends `code` if it is unused, unexpired and bound to `challenge` (the S256 challenge of the
// verifier presented). One statement decides, so two redemptions at once, on any instance, spend
// it once. A wrong verifier leaves the code as it was. Run inside a transaction together with
// issuing the session.
CodeRedemption redeemDesktopCode(db::Database& database, std::string_view code,
                                 std::string_view challenge, std::int64_t nowSeconds);

// The S256 challenge of a verifier: its SHA-256 digest in unpadded base64url.
std::string codeChallengeOf(std::string_view verifier);

}  // namespace fw
