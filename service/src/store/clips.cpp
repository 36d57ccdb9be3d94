// SQL for clips; every statement names the owning user so no request can reach another's rows.
#include "store/clips.h"

#include "util/instant.h"
#include "util/text.h"

namespace fw {
namespace {

constexpr std::string_view kColumns =
    "id, user_id, content, content_hash, clip_type, source_domain, is_pinned, is_secret, "
    "secret_label, encryption_version, use_count, collection_id, tags, shortcut, note, metadata, "
    "created_at, last_copied_at, deleted_at";

OrderedJson optionalText(const db::Statement& row, int column) {
    return row.isNull(column) ? OrderedJson(nullptr) : OrderedJson(row.text(column));
}

OrderedJson parseStoredJson(const db::Statement& row, int column, OrderedJson fallback) {
    if (row.isNull(column)) return fallback;
    auto parsed = OrderedJson::parse(row.text(column), nullptr, false);
    return parsed.is_discarded() ? fallback : parsed;
}

OrderedJson readClip(const db::Statement& row) {
    OrderedJson clip;
    clip["id"] = row.text(0);
    clip["user_id"] = row.text(1);
    clip["content"] = row.blob(2);
    clip["content_hash"] = row.text(3);
    clip["clip_type"] = row.text(4);
    clip["source_domain"] = optionalText(row, 5);
    clip["is_pinned"] = row.integer(6) != 0;
    clip["is_secret"] = row.integer(7) != 0;
    clip["secret_label"] = optionalText(row, 8);
    if (!row.isNull(9)) clip["encryption_version"] = row.text(9);
    clip["use_count"] = row.integer(10);
    clip["collection_id"] = optionalText(row, 11);
    clip["tags"] = parseStoredJson(row, 12, OrderedJson::array());
    if (!row.isNull(13)) clip["shortcut"] = row.text(13);
    if (!row.isNull(14)) clip["note"] = row.text(14);
    clip["metadata"] = parseStoredJson(row, 15, nullptr);
    clip["created_at"] = row.text(16);
    clip["last_copied_at"] = row.text(17);
    clip["deleted_at"] = optionalText(row, 18);
    return clip;
}

std::optional<OrderedJson> findByHash(db::Database& database, std::string_view userId,
                                      std::string_view hash) {
    auto row = database.prepare("SELECT " + std::string(kColumns) +
                                " FROM clips WHERE user_id = ?1 AND content_hash = ?2");
    row.bind(1, userId).bind(2, hash);
    if (!row.step()) return std::nullopt;
    return readClip(row);
}

// A new row with the 17 values bindNewClip binds.
constexpr std::string_view kInsertClip =
    "INSERT INTO clips (id, user_id, content, content_hash, clip_type, source_domain, "
    "is_pinned, is_secret, secret_label, encryption_version, collection_id, tags, shortcut, "
    "note, metadata, created_at, last_copied_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)";

db::Statement& bindNewClip(db::Statement& statement, std::string_view userId,
                           const ClipInput& input, const std::string& now,
                           const std::string& copiedAt) {
    return statement.bind(1, newUuid())
        .bind(2, userId)
        .bindBlob(3, input.content)
        .bind(4, input.contentHash)
        .bind(5, input.clipType)
        .bind(6, input.sourceDomain)
        .bindBool(7, input.isPinned)
        .bindBool(8, input.isSecret)
        .bind(9, input.secretLabel)
        .bind(10, input.encryptionVersion)
        .bind(11, input.collectionId)
        .bind(12, input.tags)
        .bind(13, input.shortcut)
        .bind(14, input.note)
        .bind(15, input.metadata)
        .bind(16, now)
        .bind(17, copiedAt);
}

OrderedJson idOnly(const OrderedJson& clip) {
    return OrderedJson{{"id", clip["id"]}};
}

// PostgreSQL, where several instances may store the same hash for one user at the same moment:
// one statement that inserts or, on the unique (user_id, content_hash), bumps the row, so the
// racers all end with the one row. xmax is 0 only in a freshly inserted row; the columns after
// RETURNING are the row's, so no second query reads it back.
ClipWrite upsertShared(db::Database& database, std::string_view userId, const ClipInput& input,
                       const std::string& now, const std::string& copiedAt) {
    auto upsert = database.prepare(
        std::string(kInsertClip) +
        " "
        "ON CONFLICT (user_id, content_hash) DO UPDATE SET "
        "last_copied_at = GREATEST(clips.last_copied_at, EXCLUDED.last_copied_at), "
        "use_count = clips.use_count + 1, deleted_at = NULL "
        "RETURNING " +
        std::string(kColumns) + ", (xmax = 0)");
    bindNewClip(upsert, userId, input, now, copiedAt);
    if (!upsert.step()) throw db::Error("upsert returned no row");
    const bool inserted = upsert.integer(19) != 0;
    auto clip = readClip(upsert);
    if (inserted) {
        return ClipWrite{clip, ClipChange{ChangeType::Insert, std::string(userId), clip, nullptr}};
    }
    return ClipWrite{clip, ClipChange{ChangeType::Update, std::string(userId), clip, idOnly(clip)}};
}

}  // namespace

std::vector<OrderedJson> listClips(db::Database& database, std::string_view userId, int limit,
                                   std::int64_t offset) {
    auto rows = database.prepare(
        "SELECT " + std::string(kColumns) +
        " FROM clips WHERE user_id = ?1 AND deleted_at IS NULL "
        "ORDER BY is_pinned DESC, last_copied_at DESC, rowid DESC LIMIT ?2 OFFSET ?3");
    rows.bind(1, userId).bind(2, std::int64_t{limit}).bind(3, offset);
    std::vector<OrderedJson> clips;
    while (rows.step()) clips.push_back(readClip(rows));
    return clips;
}

std::optional<OrderedJson> findClip(db::Database& database, std::string_view userId,
                                    std::string_view id, bool includeTrashed) {
    auto row = database.prepare("SELECT " + std::string(kColumns) +
                                " FROM clips WHERE user_id = ?1 AND id = ?2" +
                                (includeTrashed ? "" : " AND deleted_at IS NULL"));
    row.bind(1, userId).bind(2, id);
    if (!row.step()) return std::nullopt;
    return readClip(row);
}

std::vector<OrderedJson> findClipsById(db::Database& database, std::string_view userId,
                                       const std::vector<std::string>& ids) {
    // One text[] parameter, each element quoted and escaped, whatever it holds.
    std::string array = "{";
    for (const auto& id : ids) {
        if (array.size() > 1) array += ',';
        array += '"';
        for (const char c : id) {
            if (c == '"' || c == '\\') array += '\\';
            array += c;
        }
        array += '"';
    }
    array += '}';
    auto rows = database.prepare("SELECT " + std::string(kColumns) +
                                 " FROM clips WHERE user_id = ?1 AND id = ANY(?2::text[])");
    rows.bind(1, userId).bind(2, array);
    std::vector<OrderedJson> clips;
    while (rows.step()) clips.push_back(readClip(rows));
    return clips;
}

void lockUserClips(db::Database& database, std::string_view userId) {
    if (database.dialect() != db::Dialect::Postgres) return;
    database.prepare("SELECT pg_advisory_xact_lock(hashtextextended(?1, 0))").bind(1, userId).run();
}

ClipWrite upsertClip(db::Database& database, std::string_view userId, const ClipInput& input,
                     std::int64_t nowMillis) {
    const std::string now = isoTime(nowMillis);
    // Canonical UTC text, so MAX and ORDER BY compare instants.
    const std::string copiedAt =
        canonicalTime(clampToNow(input.copiedAt.value_or(nowMillis), nowMillis));
    if (database.dialect() == db::Dialect::Postgres) {
        return upsertShared(database, userId, input, now, copiedAt);
    }
    if (const auto existing = findByHash(database, userId, input.contentHash)) {
        // A repeated copy: bump it to the top and bring it back from the trash if needed; the
        // stored content and metadata stay, since the hash says they are the same.
        auto update = database.prepare(
            "UPDATE clips SET last_copied_at = MAX(last_copied_at, ?1), use_count = use_count + 1, "
            "deleted_at = NULL WHERE user_id = ?2 AND content_hash = ?3");
        update.bind(1, copiedAt).bind(2, userId).bind(3, input.contentHash).run();
        auto clip = *findByHash(database, userId, input.contentHash);
        return ClipWrite{
            clip, ClipChange{ChangeType::Update, std::string(userId), clip, idOnly(*existing)}};
    }
    auto insert = database.prepare(kInsertClip);
    bindNewClip(insert, userId, input, now, copiedAt).run();
    auto clip = *findByHash(database, userId, input.contentHash);
    return ClipWrite{clip, ClipChange{ChangeType::Insert, std::string(userId), clip, nullptr}};
}

std::optional<ClipWrite> patchClip(db::Database& database, std::string_view userId,
                                   std::string_view id, const ClipPatch& patch) {
    const auto before = findClip(database, userId, id, false);
    if (!before) return std::nullopt;
    db::Transaction transaction(database);
    const auto set = [&](std::string_view column, auto&& bindValue) {
        auto update = database.prepare("UPDATE clips SET " + std::string(column) +
                                       " = ?1 WHERE user_id = ?2 AND id = ?3");
        bindValue(update);
        update.bind(2, userId).bind(3, id).run();
    };
    if (patch.isPinned) set("is_pinned", [&](auto& s) { s.bindBool(1, *patch.isPinned); });
    if (patch.content) set("content", [&](auto& s) { s.bindBlob(1, *patch.content); });
    if (patch.contentHash) set("content_hash", [&](auto& s) { s.bind(1, *patch.contentHash); });
    if (patch.isSecret) set("is_secret", [&](auto& s) { s.bindBool(1, *patch.isSecret); });
    if (patch.secretLabel) set("secret_label", [&](auto& s) { s.bind(1, *patch.secretLabel); });
    if (patch.encryptionVersion) {
        set("encryption_version", [&](auto& s) { s.bind(1, *patch.encryptionVersion); });
    }
    if (patch.collectionId) set("collection_id", [&](auto& s) { s.bind(1, *patch.collectionId); });
    if (patch.tags) set("tags", [&](auto& s) { s.bind(1, *patch.tags); });
    if (patch.note) set("note", [&](auto& s) { s.bind(1, *patch.note); });
    if (patch.shortcut) set("shortcut", [&](auto& s) { s.bind(1, *patch.shortcut); });
    if (patch.secretKind) {
        OrderedJson metadata =
            (*before)["metadata"].is_object() ? (*before)["metadata"] : OrderedJson::object();
        metadata["secretKind"] = *patch.secretKind;
        set("metadata", [&](auto& s) { s.bind(1, metadata.dump()); });
    }
    transaction.commit();
    auto clip = *findClip(database, userId, id, false);
    return ClipWrite{clip, ClipChange{ChangeType::Update, std::string(userId), clip, idOnly(clip)}};
}

std::optional<ClipChange> deleteClip(db::Database& database, std::string_view userId,
                                     std::string_view id, std::int64_t nowMillis) {
    const auto clip = findClip(database, userId, id, true);
    if (!clip) return std::nullopt;
    if ((*clip)["deleted_at"].is_null()) {
        auto trash =
            database.prepare("UPDATE clips SET deleted_at = ?1 WHERE user_id = ?2 AND id = ?3");
        trash.bind(1, isoTime(nowMillis)).bind(2, userId).bind(3, id).run();
        auto trashed = *findClip(database, userId, id, true);
        return ClipChange{ChangeType::Update, std::string(userId), trashed, idOnly(trashed)};
    }
    database.prepare("DELETE FROM clips WHERE user_id = ?1 AND id = ?2")
        .bind(1, userId)
        .bind(2, id)
        .run();
    return ClipChange{ChangeType::Delete, std::string(userId), nullptr, idOnly(*clip)};
}

bool hashHeldByAnother(db::Database& database, std::string_view userId, std::string_view hash,
                       std::string_view id) {
    auto row = database.prepare(
        "SELECT 1 FROM clips WHERE user_id = ?1 AND content_hash = ?2 AND id <> ?3");
    row.bind(1, userId).bind(2, hash).bind(3, id);
    return row.step();
}

bool collectionBelongsTo(db::Database& database, std::string_view userId,
                         std::string_view collectionId) {
    auto row = database.prepare("SELECT 1 FROM collections WHERE user_id = ?1 AND id = ?2");
    row.bind(1, userId).bind(2, collectionId);
    return row.step();
}

}  // namespace fw
