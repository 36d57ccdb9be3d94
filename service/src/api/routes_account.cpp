// Collections, vault key material and the realtime address for the signed-in user.
#include "api/app.h"
#include "api/collection_color.h"
#include "api/json_input.h"
#include "store/collections.h"
#include "store/vault.h"
#include "util/text.h"

namespace fw {
namespace {

using Json = nlohmann::ordered_json;

Response createCollection(ApiContext& context, const Request& request, const User& user) {
    const auto parsed = parseJsonBody(request);
    if (const auto* error = std::get_if<ApiError>(&parsed)) {
        return errorResponse(error->status, error->message);
    }
    FieldReader fields(std::get<nlohmann::json>(parsed));
    const auto name = fields.text("name", 200);
    const auto given = fields.nullableText("color", 64).value_or(std::nullopt);
    if (fields.error()) return errorResponse(400, fields.error()->message);
    if (!name || trimmed(*name).empty()) return errorResponse(400, "Field 'name' is required");
    const auto color = given ? collectionColor(*given) : std::nullopt;
    if (given && !color) return errorResponse(400, kCollectionColorRule);
    const auto now = context.clock.nowMillis();
    const auto collection = context.store.with([&](db::Database& database) {
        return addCollection(database, user.id, trimmed(*name), color, now);
    });
    return jsonResponse(201, Json{{"collection", collection}});
}

}  // namespace

std::optional<Response> accountRoutes(ApiContext& context, const RouteInput& input,
                                      const TokenOwner& owner) {
    const std::string& method = input.request.method;
    const User& user = owner.user;
    if (input.path == "/api/collections") {
        if (method == "GET") {
            const auto collections = context.store.with(
                [&](db::Database& database) { return listCollections(database, user.id); });
            return jsonResponse(200, Json{{"collections", collections}});
        }
        if (method == "POST") return createCollection(context, input.request, user);
        return errorResponse(405, "Method not allowed");
    }
    if (input.path == "/api/vault/keys") {
        if (method != "GET") return errorResponse(405, "Method not allowed");
        const auto info = context.store.with(
            [&](db::Database& database) { return vaultKeyInfo(database, user.id); });
        return jsonResponse(200, info);
    }
    if (input.path == "/api/realtime/config") {
        if (method != "GET") return errorResponse(405, "Method not allowed");
        return jsonResponse(200,
                            Json{{"url", context.publicUrl}, {"anonKey", context.config.anonKey}});
    }
    return std::nullopt;
}

}  // namespace fw
