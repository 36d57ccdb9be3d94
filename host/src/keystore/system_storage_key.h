// The storage-key resolver of the running host: the OS credential store through QtKeychain
// first, then the user-only key file.
#pragma once

#include <filesystem>

#include "keystore/storage_key_command.h"

namespace ferrowyn {

// `key_file` is where the fallback key lives (the data folder's "session-storage.key").
StorageKeyResolver system_storage_key_resolver(std::filesystem::path key_file);

}  // namespace ferrowyn
