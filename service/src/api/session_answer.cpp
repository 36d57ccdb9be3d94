// Shared by the routes that issue tokens.
#include "api/session_answer.h"

namespace fw {

using Json = nlohmann::ordered_json;

namespace {

Json userJson(const User& user) {
    return Json{{"id", user.id},
                {"email", user.email},
                {"plan_tier", user.planTier},
                {"max_history_items", user.maxHistoryItems}};
}

}  // namespace

Json sessionJson(const IssuedTokens& tokens, const User& user, std::int64_t nowSeconds) {
    return Json{{"access_token", tokens.accessToken},
                {"refresh_token", tokens.refreshToken},
                {"expires_at", tokens.expiresAt},
                {"expires_in", tokens.expiresAt - nowSeconds},
                {"token_type", "bearer"},
                {"user", userJson(user)}};
}

TokenLifetimes tokenLifetimes(const ApiConfig& config) {
    return TokenLifetimes{config.accessTtlSeconds, config.refreshTtlSeconds};
}

}  // namespace fw
