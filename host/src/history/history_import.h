// Reading a history file: checked as it is read, each image decoded and stored the way a copied
// image is, and the clip records answered for the page to merge.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "clipboard/image_store.h"
#include "common/result.h"
#include "history/history_format.h"
#include "platform/clipboard.h"

namespace ferrowyn {

// How many of a file's unreadable records are described; the rest are only counted.
inline constexpr std::size_t HISTORY_PROBLEMS_SAID = 3;

struct HistoryImport {
    // The readable records as the file has them, with `content_hash` worked out here (a text's
    // fingerprint, an image's stored fingerprint) and `imagePng` replaced by `storedImage`:
    // {fingerprint, width, height} of the image now in the store.
    nlohmann::ordered_json clips = nlohmann::ordered_json::array();
    // Records left out: not a clip, a Secret Vault item, an image that does not decode, …
    std::size_t skipped = 0;
    // The first few of them, "clip 4: its image is missing".
    std::vector<std::string> problems;
};

// Reads the history document from `in`, whose length is `size` bytes (for the progress, which
// counts the bytes read). Fails with "Could not read the file: " and why when the document is not
// JSON, not a history file of a version this app reads, or over the limits of history_format.h,
// and once `stopped` is set; images stored before the failure stay until the store's next clean.
Result<HistoryImport> read_history(std::istream& in, std::uint64_t size, ImageStore& store,
                                   const ImageDecoder& decode, const HistoryProgress& progress,
                                   const std::atomic<bool>& stopped);

// Opens `path` (a regular file of at most MAX_HISTORY_FILE_BYTES) and reads it as read_history
// does; fails the same way, or with why the file cannot be opened.
Result<HistoryImport> import_history_file(const std::filesystem::path& path, ImageStore& store,
                                          const ImageDecoder& decode,
                                          const HistoryProgress& progress,
                                          const std::atomic<bool>& stopped);

}  // namespace ferrowyn
