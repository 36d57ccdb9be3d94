// The page's session storage key: a random 256-bit key kept in the OS credential store, or in a
// user-only key file when no credential store answers.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "common/result.h"

namespace ferrowyn {

using KeyBytes = std::array<unsigned char, 32>;

enum class KeyProtection { Keychain, KeyFile };

struct StorageKey {
    KeyBytes bytes{};
    KeyProtection protection = KeyProtection::Keychain;
};

enum class SecretReadStatus { Found, NotFound, Unavailable };

struct SecretRead {
    SecretReadStatus status = SecretReadStatus::Unavailable;
    std::string secret;  // raw bytes when Found
};

// One secret entry in the platform's credential store.
class CredentialStore {
  public:
    virtual ~CredentialStore() = default;
    virtual SecretRead read() = 0;
    // Fails when the store refused or did not answer.
    virtual Status write(const std::string& secret) = 0;
};

using RandomKey = std::function<KeyBytes()>;

// The key in the credential store; a new one is made and stored when there is none (taking over
// the key file of an earlier run without a store, so its sessions still open). When the store is
// unavailable or refuses the write, the key file at `key_file` is used or created (mode 0600).
// Fails when neither place can hold a key.
Result<StorageKey> resolve_storage_key(CredentialStore& store,
                                       const std::filesystem::path& key_file,
                                       const RandomKey& random_key);

const char* protection_name(KeyProtection protection);

}  // namespace ferrowyn
