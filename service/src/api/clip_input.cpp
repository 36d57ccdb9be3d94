// Validation of clip fields; the limits are generous but bounded so one row stays reasonable.
#include "api/clip_input.h"

#include "crypto/crypto.h"
#include "store/vault.h"
#include "util/instant.h"
#include "util/text.h"

#include <array>

namespace fw {
namespace {

constexpr std::size_t kShortText = 2048;
constexpr std::size_t kMaxContent = std::size_t{16} << 20;
constexpr std::size_t kMaxTags = 64;

bool knownClipType(std::string_view type) {
    constexpr std::array<std::string_view, 5> kinds = {"text", "link", "code", "image",
                                                       "component"};
    for (const auto kind : kinds) {
        if (kind == type) return true;
    }
    return false;
}

// Reads `copied_at`: absent or null leaves it unset, otherwise it must be an RFC 3339 instant.
void readCopiedAt(FieldReader& fields, ClipInput& clip) {
    const auto copiedAt = fields.nullableText("copied_at", 64);
    if (!copiedAt || !*copiedAt) return;
    clip.copiedAt = parseInstant(**copiedAt);
    if (!clip.copiedAt) fields.fail("Field 'copied_at' must be an RFC 3339 date and time");
}

// Reads `tags`: absent or null gives [], otherwise an array of short strings.
std::optional<std::string> readTags(const nlohmann::json& body, FieldReader& fields) {
    const auto found = body.find("tags");
    if (found == body.end() || found->is_null()) return std::string("[]");
    if (!found->is_array() || found->size() > kMaxTags) {
        fields.fail("Field 'tags' must be an array of at most 64 strings");
        return std::nullopt;
    }
    for (const auto& tag : *found) {
        if (!tag.is_string() || tag.get_ref<const std::string&>().size() > 128) {
            fields.fail("Field 'tags' must be an array of at most 64 strings");
            return std::nullopt;
        }
    }
    return found->dump();
}

// Fields shared by uploads and creation.
void readCommon(const nlohmann::json& body, FieldReader& fields, ClipInput& clip) {
    if (auto type = fields.text("clip_type", 32)) {
        if (!knownClipType(*type)) fields.fail("Unknown clip_type");
        clip.clipType = *type;
    }
    if (auto domain = fields.nullableText("source_domain", kShortText)) clip.sourceDomain = *domain;
    if (auto metadata = fields.object("metadata")) clip.metadata = metadata->dump();
    if (auto collection = fields.nullableText("collection_id", 128))
        clip.collectionId = *collection;
    if (auto tags = readTags(body, fields)) clip.tags = *tags;
    if (auto note = fields.nullableText("note", kShortText * 4)) clip.note = *note;
    if (auto shortcut = fields.nullableText("shortcut", 128)) clip.shortcut = *shortcut;
}

}  // namespace

std::string contentFingerprint(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        folded.push_back(text[i]);
    }
    return sha256Hex(trimmed(folded));
}

Outcome<ClipInput> clipFromUploadItem(const nlohmann::json& item) {
    if (!item.is_object()) return ApiError{400, "Each item must be an object"};
    FieldReader fields(item);
    ClipInput clip;
    const auto content = fields.text("content", kMaxContent, Nul::Keep);
    const auto hash = fields.text("content_hash", 128);
    readCopiedAt(fields, clip);
    readCommon(item, fields, clip);
    if (fields.error()) return *fields.error();
    if (!content || content->empty()) return ApiError{400, "Field 'content' is required"};
    if (!hash || hash->empty()) return ApiError{400, "Field 'content_hash' is required"};
    if (isEncryptedSecret(*content)) {
        return ApiError{400, "Secrets are saved through /api/clips, not sync"};
    }
    clip.content = *content;
    clip.contentHash = *hash;
    return clip;
}

Outcome<ClipInput> clipFromCreateBody(const nlohmann::json& body) {
    FieldReader fields(body);
    ClipInput clip;
    const auto content = fields.text("content", kMaxContent, Nul::Keep);
    const auto hash = fields.text("content_hash", 128);
    clip.isSecret = fields.boolean("is_secret").value_or(false);
    clip.isPinned = fields.boolean("is_pinned").value_or(false);
    if (auto label = fields.nullableText("secret_label", kShortText)) clip.secretLabel = *label;
    readCopiedAt(fields, clip);
    readCommon(body, fields, clip);
    if (fields.error()) return *fields.error();
    if (!content || content->empty()) return ApiError{400, "Field 'content' is required"};
    clip.content = *content;
    if (clip.isSecret) {
        // The service must only ever hold ciphertext for a secret.
        if (!isEncryptedSecret(*content)) {
            return ApiError{400, "Secrets must be end-to-end encrypted (enc:v2)"};
        }
        clip.encryptionVersion = "v2";
        clip.contentHash = sha256Hex(*content);
    } else {
        if (isEncryptedSecret(*content))
            return ApiError{400, "Encrypted content must set is_secret"};
        clip.contentHash = hash && !hash->empty() ? *hash : contentFingerprint(*content);
    }
    return clip;
}

Outcome<ClipPatch> patchFromBody(const nlohmann::json& body, bool wasSecret) {
    FieldReader fields(body);
    ClipPatch patch;
    patch.isPinned = fields.boolean("is_pinned");
    patch.content = fields.text("content", kMaxContent, Nul::Keep);
    patch.isSecret = fields.boolean("is_secret");
    patch.secretLabel = fields.nullableText("secret_label", kShortText);
    patch.secretKind = fields.text("secret_kind", 128);
    patch.collectionId = fields.nullableText("collection_id", 128);
    if (fields.has("tags")) patch.tags = readTags(body, fields);
    patch.note = fields.nullableText("note", kShortText * 4);
    patch.shortcut = fields.nullableText("shortcut", 128);
    if (fields.error()) return *fields.error();

    if (wasSecret && patch.isSecret == false) {
        return ApiError{400, "A secret cannot be turned back into a plain clip"};
    }
    const bool secretAfter = patch.isSecret.value_or(wasSecret);
    if (patch.content) {
        if (patch.content->empty()) return ApiError{400, "Field 'content' must not be empty"};
        // Only encryption replaces content; a plain clip is identified by its content hash.
        if (!secretAfter) return ApiError{400, "Only a secret's content can be replaced"};
        if (!isEncryptedSecret(*patch.content)) {
            return ApiError{400, "Secrets must be end-to-end encrypted (enc:v2)"};
        }
        patch.contentHash = sha256Hex(*patch.content);
    } else if (secretAfter && !wasSecret) {
        return ApiError{400, "Encrypting a clip needs its ciphertext in 'content'"};
    }
    if (patch.content) patch.encryptionVersion = "v2";

    const bool changesSomething = patch.isPinned || patch.content || patch.isSecret ||
                                  patch.secretLabel || patch.secretKind || patch.collectionId ||
                                  patch.tags || patch.note || patch.shortcut;
    if (!changesSomething) return ApiError{400, "Nothing to update"};
    return patch;
}

}  // namespace fw
