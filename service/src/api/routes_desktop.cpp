// The desktop app's browser sign-in by code exchange: the sign-in page, holding a session, asks
// for a one-time code bound to the app's challenge (POST /api/desktop/code) and hands only that
// code to the app's loopback listener; the app redeems it with its verifier for a session of its
// own (POST /api/desktop/token). A code caught on its way is worth nothing without the verifier,
// which never leaves the app.
#include "api/app.h"
#include "api/json_input.h"
#include "api/session_answer.h"
#include "store/desktop_codes.h"

namespace fw {
namespace {

using Json = nlohmann::ordered_json;

// RFC 7636: a verifier is 43 to 128 unreserved characters; an S256 challenge is the 43
// characters of a base64url SHA-256 digest.
bool isVerifier(std::string_view text) {
    if (text.size() < 43 || text.size() > 128) return false;
    return text.find_first_not_of(
               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
               "0123456789-._~") == std::string_view::npos;
}

bool isS256Challenge(std::string_view text) {
    return text.size() == 43 && text.find_first_not_of(
                                    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                    "0123456789-_") == std::string_view::npos;
}

std::optional<nlohmann::json> readObject(const Request& request, Response& refusal) {
    auto parsed = parseJsonBody(request);
    if (const auto* error = std::get_if<ApiError>(&parsed)) {
        refusal = errorResponse(error->status, error->message);
        return std::nullopt;
    }
    return std::get<nlohmann::json>(std::move(parsed));
}

Response createCode(ApiContext& context, const Request& request) {
    const auto token = bearerToken(request);
    const auto now = context.clock.nowSeconds();
    const auto owner = token ? context.store.with([&](db::Database& database) {
        return userForAccessToken(database, *token, now);
    })
                             : std::nullopt;
    if (!owner) {
        auto response = errorResponse(401, "Unauthorized");
        response.headers.emplace_back("WWW-Authenticate", "Bearer");
        return response;
    }
    Response refusal;
    const auto body = readObject(request, refusal);
    if (!body) return refusal;
    FieldReader fields(*body);
    const auto challenge = fields.text("code_challenge", 64);
    const auto method = fields.text("code_challenge_method", 16);
    if (fields.error()) return errorResponse(400, fields.error()->message);
    if (method && *method != "S256") {
        return errorResponse(400, "Field 'code_challenge_method' must be \"S256\"");
    }
    if (!challenge || !isS256Challenge(*challenge)) {
        return errorResponse(400, "Field 'code_challenge' must be an S256 challenge");
    }
    const auto issued = context.store.with([&](db::Database& database) {
        return createDesktopCode(database, owner->user.id, *challenge, now);
    });
    return jsonResponse(200, Json{{"code", issued.code},
                                  {"expires_at", issued.expiresAt},
                                  {"expires_in", issued.expiresAt - now}});
}

Response redeemCode(ApiContext& context, const Request& request) {
    Response refusal;
    const auto body = readObject(request, refusal);
    if (!body) return refusal;
    FieldReader fields(*body);
    const auto code = fields.text("code", 128);
    const auto verifier = fields.text("code_verifier", 128);
    if (fields.error()) return errorResponse(400, fields.error()->message);
    if (!code || code->empty()) return errorResponse(400, "Field 'code' is required");
    if (!verifier || !isVerifier(*verifier)) {
        return errorResponse(400,
                             "Field 'code_verifier' must be 43 to 128 characters of "
                             "letters, digits, '-', '.', '_' and '~'");
    }
    const auto now = context.clock.nowSeconds();
    using Result = CodeRedemption::Result;
    CodeRedemption redemption;
    const auto session = context.store.with([&](db::Database& database) -> std::optional<Json> {
        db::Transaction transaction(database);
        redemption = redeemDesktopCode(database, *code, codeChallengeOf(*verifier), now);
        std::optional<Json> answer;
        if (redemption.result == Result::Redeemed) {
            if (const auto user = findUserById(database, redemption.userId)) {
                const auto tokens =
                    issueTokens(database, user->id, now, tokenLifetimes(context.config));
                answer = sessionJson(tokens, *user, now);
            }
        }
        transaction.commit();
        return answer;
    });
    if (session) return jsonResponse(200, *session);
    switch (redemption.result) {
        case Result::Expired:
            return errorResponse(400, "This sign-in code has expired. Sign in again.");
        case Result::Used:
            context.log("a spent desktop sign-in code was presented again for user " +
                        redemption.userId);
            return errorResponse(400, "This sign-in code was already used");
        case Result::WrongVerifier:
            return errorResponse(400, "The code verifier does not match this sign-in code");
        case Result::Redeemed:
        case Result::Unknown:
            break;
    }
    return errorResponse(400, "Unknown sign-in code");
}

}  // namespace

std::optional<Response> desktopSigninRoutes(ApiContext& context, const RouteInput& input) {
    const bool isCode = input.path == "/api/desktop/code";
    const bool isToken = input.path == "/api/desktop/token";
    if (!isCode && !isToken) return std::nullopt;
    if (input.request.method != "POST") return errorResponse(405, "Method not allowed");
    return isCode ? createCode(context, input.request) : redeemCode(context, input.request);
}

}  // namespace fw
