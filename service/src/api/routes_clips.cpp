// The clip endpoints; every write is published to the owner's realtime channels afterwards.
#include "api/app.h"
#include "api/clip_input.h"
#include "api/json_input.h"
#include "store/clips.h"
#include "util/text.h"

namespace fw {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kMaxListed = 150;
constexpr std::size_t kMaxSyncItems = 100;

Response clipNotFound() {
    return errorResponse(404, "Clip not found");
}

bool unknownCollection(ApiContext& context, const std::string& userId,
                       const std::optional<std::string>& collectionId) {
    if (!collectionId) return false;
    return !context.store.with([&](db::Database& database) {
        return collectionBelongsTo(database, userId, *collectionId);
    });
}

Response listClipsRoute(ApiContext& context, const RouteInput& input, const User& user) {
    int limit = kMaxListed;
    if (const auto wanted = input.query.find("limit"); wanted != input.query.end()) {
        const auto parsed = parseInteger(wanted->second, 1, 1'000'000);
        if (!parsed) return errorResponse(400, "Query parameter 'limit' must be a positive number");
        limit = static_cast<int>(std::min<long long>(*parsed, kMaxListed));
    }
    // Pages beyond the first, in the same order, for clients that keep more than one page.
    long long offset = 0;
    if (const auto skipped = input.query.find("offset"); skipped != input.query.end()) {
        const auto parsed = parseInteger(skipped->second, 0, 1'000'000);
        if (!parsed) return errorResponse(400, "Query parameter 'offset' must be a number from 0");
        offset = *parsed;
    }
    const auto clips = context.store.with(
        [&](db::Database& database) { return listClips(database, user.id, limit, offset); });
    return jsonResponse(200, Json{{"clips", clips}});
}

Response syncRoute(ApiContext& context, const Request& request, const User& user) {
    const auto parsed = parseJsonBody(request);
    if (const auto* error = std::get_if<ApiError>(&parsed)) {
        return errorResponse(error->status, error->message);
    }
    const auto& body = std::get<nlohmann::json>(parsed);
    const auto items = body.find("items");
    if (items == body.end() || !items->is_array()) {
        return errorResponse(400, "Field 'items' must be an array");
    }
    if (items->size() > kMaxSyncItems) return errorResponse(400, "At most 100 items per sync");
    std::vector<ClipInput> inputs;
    for (const auto& item : *items) {
        auto clip = clipFromUploadItem(item);
        if (const auto* error = std::get_if<ApiError>(&clip)) {
            return errorResponse(error->status, error->message);
        }
        inputs.push_back(std::move(std::get<ClipInput>(clip)));
    }
    for (const auto& input : inputs) {
        if (unknownCollection(context, user.id, input.collectionId)) {
            return errorResponse(400, "Unknown collection_id");
        }
    }
    const auto now = context.clock.nowMillis();
    const auto writes = context.store.with([&](db::Database& database) {
        db::Transaction transaction(database);
        lockUserClips(database, user.id);
        std::vector<ClipWrite> done;
        done.reserve(inputs.size());
        for (const auto& input : inputs) done.push_back(upsertClip(database, user.id, input, now));
        transaction.commit();
        return done;
    });
    Json clips = Json::array();
    for (const auto& write : writes) {
        clips.push_back(write.clip);
        publishChange(context, write.change);
    }
    return jsonResponse(200, Json{{"clips", clips}});
}

Response createRoute(ApiContext& context, const Request& request, const User& user) {
    const auto parsed = parseJsonBody(request);
    if (const auto* error = std::get_if<ApiError>(&parsed)) {
        return errorResponse(error->status, error->message);
    }
    auto clip = clipFromCreateBody(std::get<nlohmann::json>(parsed));
    if (const auto* error = std::get_if<ApiError>(&clip)) {
        return errorResponse(error->status, error->message);
    }
    const auto& input = std::get<ClipInput>(clip);
    if (unknownCollection(context, user.id, input.collectionId)) {
        return errorResponse(400, "Unknown collection_id");
    }
    const auto now = context.clock.nowMillis();
    const auto write = context.store.with(
        [&](db::Database& database) { return upsertClip(database, user.id, input, now); });
    publishChange(context, write.change);
    return jsonResponse(write.change.type == ChangeType::Insert ? 201 : 200,
                        Json{{"clip", write.clip}});
}

Response patchRoute(ApiContext& context, const Request& request, const User& user,
                    const std::string& id) {
    const auto existing = context.store.with(
        [&](db::Database& database) { return findClip(database, user.id, id, false); });
    if (!existing) return clipNotFound();
    const auto parsed = parseJsonBody(request);
    if (const auto* error = std::get_if<ApiError>(&parsed)) {
        return errorResponse(error->status, error->message);
    }
    auto patch = patchFromBody(std::get<nlohmann::json>(parsed), (*existing)["is_secret"] == true);
    if (const auto* error = std::get_if<ApiError>(&patch)) {
        return errorResponse(error->status, error->message);
    }
    const auto& changes = std::get<ClipPatch>(patch);
    if (changes.collectionId && unknownCollection(context, user.id, *changes.collectionId)) {
        return errorResponse(400, "Unknown collection_id");
    }
    bool duplicate = false;
    const auto write = context.store.with([&](db::Database& database) -> std::optional<ClipWrite> {
        if (changes.contentHash && hashHeldByAnother(database, user.id, *changes.contentHash, id)) {
            duplicate = true;
            return std::nullopt;
        }
        return patchClip(database, user.id, id, changes);
    });
    if (duplicate) return errorResponse(409, "Another clip already holds this content");
    if (!write) return clipNotFound();
    publishChange(context, write->change);
    return jsonResponse(200, Json{{"clip", write->clip}});
}

Response deleteRoute(ApiContext& context, const User& user, const std::string& id) {
    const auto now = context.clock.nowMillis();
    const auto change = context.store.with(
        [&](db::Database& database) { return deleteClip(database, user.id, id, now); });
    if (!change) return clipNotFound();
    publishChange(context, *change);
    return jsonResponse(200, Json{{"success", true}});
}

Response decryptRoute(ApiContext& context, const User& user, const std::string& id) {
    const auto clip = context.store.with(
        [&](db::Database& database) { return findClip(database, user.id, id, false); });
    if (!clip) return clipNotFound();
    if ((*clip)["is_secret"] != true) return errorResponse(400, "Clip is not a secret");
    const std::string content = (*clip)["content"].get<std::string>();
    if (content.rfind("enc:v2:", 0) != 0) {
        return jsonResponse(200, Json{{"mode", "legacy"},
                                      {"error",
                                       "Legacy pre-E2EE secret — re-save in Dashboard to encrypt "
                                       "locally."}});
    }
    return jsonResponse(200, Json{{"mode", "e2ee"},
                                  {"ciphertext", content},
                                  {"secret_label", (*clip)["secret_label"]},
                                  {"encryption_version", "v2"}});
}

}  // namespace

std::optional<Response> clipRoutes(ApiContext& context, const RouteInput& input,
                                   const TokenOwner& owner) {
    const std::string& path = input.path;
    const std::string& method = input.request.method;
    const User& user = owner.user;
    if (path == "/api/clips") {
        if (method == "GET") return listClipsRoute(context, input, user);
        if (method == "POST") return createRoute(context, input.request, user);
        return errorResponse(405, "Method not allowed");
    }
    if (path == "/api/clips/sync") {
        if (method == "POST") return syncRoute(context, input.request, user);
        return errorResponse(405, "Method not allowed");
    }
    constexpr std::string_view prefix = "/api/clips/";
    if (path.rfind(prefix, 0) != 0) return std::nullopt;
    std::string rest = path.substr(prefix.size());
    bool decrypt = false;
    if (const auto slash = rest.find('/'); slash != std::string::npos) {
        if (rest.substr(slash) != "/decrypt") return errorResponse(404, "Not found");
        rest.resize(slash);
        decrypt = true;
    }
    if (rest.empty() || rest.size() > 128) return clipNotFound();
    if (decrypt) {
        if (method == "POST") return decryptRoute(context, user, rest);
        return errorResponse(405, "Method not allowed");
    }
    if (method == "PATCH") return patchRoute(context, input.request, user, rest);
    if (method == "DELETE") return deleteRoute(context, user, rest);
    return errorResponse(405, "Method not allowed");
}

}  // namespace fw
