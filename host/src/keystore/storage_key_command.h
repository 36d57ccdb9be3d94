// The bridge command that hands the page its session storage key and where the key is kept.
#pragma once

#include <functional>

#include "bridge/command.h"
#include "common/result.h"
#include "keystore/storage_key.h"

namespace ferrowyn {

inline constexpr const char* kStorageKeyCommand = "get_storage_key";

// Finds or makes the key; fails when no place can hold one.
using StorageKeyResolver = std::function<Result<StorageKey>()>;

// Answers {"key": Base64 of the 32 bytes, "protection": "keychain" or "key-file"}, or the error
// "Failed to load storage key: …". A resolved key is kept for the rest of the run; a failure is
// tried again on the next call.
CommandHandler storage_key_command(StorageKeyResolver resolve);

}  // namespace ferrowyn
