// Sign-in, sign-up and refresh-token rotation (/api/extension/auth, /api/extension/refresh).
#include "api/app.h"
#include "api/decoy_hash.h"
#include "api/json_input.h"
#include "api/password_policy.h"
#include "api/session_answer.h"
#include "util/text.h"

namespace fw {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxPasswordBytes = 1024;

Response signIn(ApiContext& context, const EmailAddress& email, const std::string& password,
                const std::string& address) {
    const auto found = context.store.with(
        [&](db::Database& database) { return findUserByEmail(database, email); });
    // Failures count against the account an address reaches, however it was spelled.
    const std::string account = found ? "user:" + found->user.id : "key:" + email.key;
    // Refused before any hashing: a throttled guess costs the service almost nothing.
    if (const auto wait =
            context.throttle.retryAfter(account, address, context.clock.nowMillis())) {
        auto refused = errorResponse(
            429, "Too many failed sign-ins. Try again in " + std::to_string(wait) + " seconds.");
        refused.headers.emplace_back("Retry-After", std::to_string(wait));
        return refused;
    }
    // An unknown address costs the same hashing as a known one, so timing does not tell them apart.
    const PasswordHash checked =
        found ? found->password : context.store.with([&](db::Database& database) {
            return decoyHash(passwordIterationShares(database), email.key,
                             context.config.passwordIterations);
        });
    if (!verifyPassword(password, checked) || !found) {
        context.throttle.recordFailure(account, address, context.clock.nowMillis());
        return errorResponse(401, "Invalid email or password");
    }
    context.throttle.recordSuccess(account);
    // Hashes made with another count (by an admin command, or before the count changed) move to
    // the current one, so that the counts, and with them the times, become alike.
    if (found->password.iterations != context.config.passwordIterations) {
        const auto current = hashPassword(password, context.config.passwordIterations);
        context.store.with(
            [&](db::Database& database) { setPasswordHash(database, found->user.id, current); });
    }
    if (!found->user.emailConfirmed) {
        return errorResponse(403, "Confirm your email address before signing in");
    }
    const auto now = context.clock.nowSeconds();
    const auto tokens = context.store.with([&](db::Database& database) {
        return issueTokens(database, found->user.id, now, tokenLifetimes(context.config));
    });
    return jsonResponse(200, sessionJson(tokens, found->user, now));
}

Response signUp(ApiContext& context, const EmailAddress& email, const std::string& password) {
    const PasswordHash hash = hashPassword(password, context.config.passwordIterations);
    const bool confirmed = !context.config.confirmEmail;
    const auto now = context.clock.nowSeconds();
    const auto created = context.store.with([&](db::Database& database) {
        return createUser(database, email, hash, confirmed, context.clock.nowMillis());
    });
    if (!created) return errorResponse(409, "An account with this email already exists");
    if (!confirmed) {
        return jsonResponse(
            200, Json{{"requiresEmailConfirmation", true},
                      {"message", "Check your email to confirm your account, then sign in."}});
    }
    const auto tokens = context.store.with([&](db::Database& database) {
        return issueTokens(database, created->id, now, tokenLifetimes(context.config));
    });
    return jsonResponse(200, sessionJson(tokens, *created, now));
}

Response authenticate(ApiContext& context, const Request& request) {
    const auto parsed = parseJsonBody(request);
    if (const auto* error = std::get_if<ApiError>(&parsed)) {
        return errorResponse(error->status, error->message);
    }
    FieldReader fields(std::get<nlohmann::json>(parsed));
    const auto mode = fields.text("mode", 16);
    const auto email = fields.text("email", 1024, Nul::Keep);  // refused below, with a reason
    const auto password = fields.text("password", kMaxPasswordBytes, Nul::Keep);
    if (fields.error()) return errorResponse(400, fields.error()->message);
    if (!mode || (*mode != "signin" && *mode != "signup")) {
        return errorResponse(400, "Field 'mode' must be \"signin\" or \"signup\"");
    }
    const bool signingIn = *mode == "signin";
    const auto address =
        readEmail(email.value_or(""), signingIn ? EmailUse::Find : EmailUse::NewAccount);
    if (const auto* error = std::get_if<EmailError>(&address)) {
        return errorResponse(400, error->message);
    }
    if (!password || password->empty()) return errorResponse(400, "Password is required");
    const auto& given = std::get<EmailAddress>(address);
    if (signingIn) return signIn(context, given, *password, request.clientAddress);
    if (const auto problem = passwordProblem(*password, given)) return errorResponse(400, *problem);
    return signUp(context, given, *password);
}

Response refresh(ApiContext& context, const Request& request) {
    const auto parsed = parseJsonBody(request);
    if (const auto* error = std::get_if<ApiError>(&parsed)) {
        return errorResponse(error->status, error->message);
    }
    FieldReader fields(std::get<nlohmann::json>(parsed));
    const auto token = fields.text("refresh_token", 512);
    if (fields.error() || !token || token->empty()) {
        return errorResponse(400, "Field 'refresh_token' is required");
    }
    const auto now = context.clock.nowSeconds();
    RefreshSpend spend;
    const auto session = context.store.with([&](db::Database& database) -> std::optional<Json> {
        db::Transaction transaction(database);
        spend = spendRefreshToken(database, *token, now);
        std::optional<Json> answer;
        if (spend.result == RefreshSpend::Result::Spent) {
            if (const auto user = findUserById(database, spend.userId)) {
                const auto tokens = issueTokens(database, spend.userId, now,
                                                tokenLifetimes(context.config), spend.family);
                answer = sessionJson(tokens, *user, now);
            }
        }
        // A reuse revokes the family even though the answer is a refusal.
        transaction.commit();
        return answer;
    });
    if (spend.result == RefreshSpend::Result::Reused) {
        context.log("refresh token reuse for user " + spend.userId + ": revoked " +
                    std::to_string(spend.revokedTokens) + " tokens of that session");
        publishRevocation(context, TokenRevocation{spend.userId, spend.family});
    }
    if (!session) return errorResponse(401, "Invalid refresh token");
    return jsonResponse(200, *session);
}

}  // namespace

std::optional<Response> authRoutes(ApiContext& context, const RouteInput& input) {
    const bool isAuth = input.path == "/api/extension/auth";
    const bool isRefresh = input.path == "/api/extension/refresh";
    if (!isAuth && !isRefresh) return std::nullopt;
    if (input.request.method != "POST") return errorResponse(405, "Method not allowed");
    return isAuth ? authenticate(context, input.request) : refresh(context, input.request);
}

}  // namespace fw
