// Clip rows scoped to one user: list, upsert by content hash, patch, trash and purge.
#pragma once

#include "db/database.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fw {

using OrderedJson = nlohmann::ordered_json;

// A clip as a caller wants it stored; already validated (see api/clip_input.h).
struct ClipInput {
    std::string content;
    std::string contentHash;
    std::string clipType = "text";
    std::optional<std::string> sourceDomain;
    std::optional<std::int64_t> copiedAt;  // milliseconds since the epoch
    std::optional<std::string> metadata;   // JSON object text
    std::optional<std::string> collectionId;
    std::string tags = "[]";  // JSON array text
    bool isPinned = false;
    bool isSecret = false;
    std::optional<std::string> secretLabel;
    std::optional<std::string> encryptionVersion;
    std::optional<std::string> note;
    std::optional<std::string> shortcut;
};

// Fields a PATCH may change; an unset member stays as it is.
struct ClipPatch {
    std::optional<bool> isPinned;
    std::optional<std::string> content;
    std::optional<std::string> contentHash;
    std::optional<bool> isSecret;
    std::optional<std::optional<std::string>> secretLabel;
    std::optional<std::string> encryptionVersion;
    std::optional<std::string> secretKind;
    std::optional<std::optional<std::string>> collectionId;
    std::optional<std::string> tags;
    std::optional<std::optional<std::string>> note;
    std::optional<std::optional<std::string>> shortcut;
};

enum class ChangeType { Insert, Update, Delete };

// What a write did, for the realtime fan-out.
struct ClipChange {
    ChangeType type = ChangeType::Insert;
    std::string userId;
    OrderedJson record;     // the row after the change (empty for a delete)
    OrderedJson oldRecord;  // at least the id for updates and deletes
};

struct ClipWrite {
    OrderedJson clip;
    ClipChange change;
};

// The owner's clips not in the trash, pinned first and then the latest copy first; `offset` skips
// that many of them.
std::vector<OrderedJson> listClips(db::Database& database, std::string_view userId, int limit,
                                   std::int64_t offset = 0);
std::optional<OrderedJson> findClip(db::Database& database, std::string_view userId,
                                    std::string_view id, bool includeTrashed);

// Makes other writers of the user's clips wait until the current transaction ends, so that
// transactions upserting several clips never lock them in crossing orders (PostgreSQL; SQLite
// has one writer at a time anyway). Call first in the transaction.
void lockUserClips(db::Database& database, std::string_view userId);

// The user's clips among `ids`, trashed ones included, in no particular order; ids of other
// users' clips or of none are left out. PostgreSQL only (the realtime relay's batch read).
std::vector<OrderedJson> findClipsById(db::Database& database, std::string_view userId,
                                       const std::vector<std::string>& ids);

// Inserts, or updates the user's row with the same content hash (reviving it from the trash).
// A copy time more than a day ahead of `nowMillis` is stored as `nowMillis`.
ClipWrite upsertClip(db::Database& database, std::string_view userId, const ClipInput& input,
                     std::int64_t nowMillis);
std::optional<ClipWrite> patchClip(db::Database& database, std::string_view userId,
                                   std::string_view id, const ClipPatch& patch);
// First call moves the clip to the trash (an update with deleted_at); on a trashed clip it
// removes the row for good (a delete).
std::optional<ClipChange> deleteClip(db::Database& database, std::string_view userId,
                                     std::string_view id, std::int64_t nowMillis);

// True when another clip of the user already has this content hash.
bool hashHeldByAnother(db::Database& database, std::string_view userId, std::string_view hash,
                       std::string_view id);

bool collectionBelongsTo(db::Database& database, std::string_view userId,
                         std::string_view collectionId);

}  // namespace fw
