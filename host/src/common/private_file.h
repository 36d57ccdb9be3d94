// Files only their owner can read, written so that a reader never sees half of one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "common/result.h"

namespace ferrowyn {

// Makes `folder` (and its missing parents) and sets it to mode 0700. Fails with what went wrong
// and the folder's name.
Status ensure_private_folder(const std::filesystem::path& folder);

// Replaces `path` atomically by a file of mode 0600 holding `bytes`: written to a temporary file
// beside it, flushed to the disk, then renamed over it. The folder must exist. Fails with what
// went wrong and the file's name; the temporary file is removed then.
Status write_private_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace ferrowyn
