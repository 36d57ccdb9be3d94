// The per-user data folder: the web view's profile (local storage among it) and the fallback
// session-key file live there.
#pragma once

#include <filesystem>

#include "common/result.h"
#include "platform/environment.h"

namespace ferrowyn {

// $XDG_DATA_HOME/ferrowyn-desktop, or ~/.local/share/ferrowyn-desktop when XDG_DATA_HOME is unset
// or not absolute. Fails when HOME is unset or empty too.
Result<std::filesystem::path> locate_data_dir(const EnvironmentLookup& env);

// The data folder, created when missing and set to mode 0700. Fails as locate_data_dir does, or
// with why the folder cannot be made or made private.
Result<std::filesystem::path> ensure_data_dir(const EnvironmentLookup& env);

// Where the session storage key is kept when no credential store answers.
std::filesystem::path session_key_file(const std::filesystem::path& data_dir);

}  // namespace ferrowyn
