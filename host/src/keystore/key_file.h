// A 32-byte key in a file that only its owner can read.
#pragma once

#include <filesystem>

#include "common/result.h"
#include "keystore/storage_key.h"

namespace ferrowyn {

enum class KeyFileStatus { Found, Missing, Unusable };

struct KeyFileRead {
    KeyFileStatus status = KeyFileStatus::Missing;
    KeyBytes bytes{};
};

// Unusable: not a regular file of 32 bytes, owned by someone else, or readable or writable by
// group or others (a key that others could read is not a secret any more).
KeyFileRead read_key_file(const std::filesystem::path& path);

// Replaces the file atomically with one of mode 0600, creating its folder with mode 0700 when
// missing. Fails with what went wrong and the file's name.
Status write_key_file(const std::filesystem::path& path, const KeyBytes& key);

void remove_key_file(const std::filesystem::path& path);

}  // namespace ferrowyn
