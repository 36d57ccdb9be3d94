// The user's wrapped vault key and the "enc:v2" / "wrap:v1" text formats the service checks.
#pragma once

#include "db/database.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace fw {

struct VaultKeys {
    std::string saltHex;
    int iterations = 600000;
    std::string wrappedKey;  // "wrap:v1:{iv hex}:{ciphertext and tag hex}"
};

// Creates a random 32-byte vault key, wraps it under PBKDF2-HMAC-SHA-256(passphrase) with
// AES-256-GCM and forgets it; slow on purpose, call without the store lock.
VaultKeys makeVaultKeys(std::string_view passphrase, int iterations);

// Unwraps for tests and tools; nullopt for a wrong passphrase or a malformed text.
std::optional<std::string> unwrapVaultKeyHex(const VaultKeys& keys, std::string_view passphrase);

// false when the user already has a vault: replacing it would orphan every stored secret.
bool storeVaultKeys(db::Database& database, std::string_view userId, const VaultKeys& keys);

// The wire shape answered by GET /api/vault/keys.
nlohmann::ordered_json vaultKeyInfo(db::Database& database, std::string_view userId);

// True for "enc:v2:{hex iv}:{hex ciphertext+tag}" with a 12-byte IV and room for the tag.
bool isEncryptedSecret(std::string_view content);

}  // namespace fw
