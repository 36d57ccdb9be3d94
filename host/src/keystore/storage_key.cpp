// Chooses where the session storage key lives and makes one when there is none yet.
#include "keystore/storage_key.h"

#include <algorithm>

#include "keystore/key_file.h"

namespace ferrowyn {
namespace {

std::string as_secret(const KeyBytes& key) {
    return {key.begin(), key.end()};
}

bool from_secret(const std::string& secret, KeyBytes& key) {
    if (secret.size() != key.size()) return false;
    std::transform(secret.begin(), secret.end(), key.begin(),
                   [](char c) { return static_cast<unsigned char>(c); });
    return true;
}

Result<StorageKey> key_from_file(const std::filesystem::path& key_file,
                                 const RandomKey& random_key) {
    const auto existing = read_key_file(key_file);
    if (existing.status == KeyFileStatus::Found) {
        return StorageKey{existing.bytes, KeyProtection::KeyFile};
    }
    // A missing file, or one others could read, gets a new key; sealed sessions under the old
    // key then read as signed out, which is the safe side.
    const StorageKey fresh{random_key(), KeyProtection::KeyFile};
    if (const Status written = write_key_file(key_file, fresh.bytes); !written) {
        return written.error();
    }
    return fresh;
}

}  // namespace

Result<StorageKey> resolve_storage_key(CredentialStore& store,
                                       const std::filesystem::path& key_file,
                                       const RandomKey& random_key) {
    auto stored = store.read();
    StorageKey key{{}, KeyProtection::Keychain};
    if (stored.status == SecretReadStatus::Found && from_secret(stored.secret, key.bytes)) {
        std::fill(stored.secret.begin(), stored.secret.end(), '\0');
        return key;
    }
    if (stored.status == SecretReadStatus::Unavailable) return key_from_file(key_file, random_key);

    const auto earlier = read_key_file(key_file);
    key.bytes = earlier.status == KeyFileStatus::Found ? earlier.bytes : random_key();
    auto secret = as_secret(key.bytes);
    const Status kept = store.write(secret);
    std::fill(secret.begin(), secret.end(), '\0');
    // A store that refuses is as good as none: the key file takes over, and why is not shown.
    if (!kept) return key_from_file(key_file, random_key);
    if (earlier.status != KeyFileStatus::Missing) remove_key_file(key_file);
    return key;
}

const char* protection_name(KeyProtection protection) {
    return protection == KeyProtection::Keychain ? "keychain" : "key-file";
}

}  // namespace ferrowyn
