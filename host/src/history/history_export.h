// Writing the history file from the clip records the page hands over, each stored image inlined.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "clipboard/image_store.h"
#include "common/result.h"
#include "history/history_format.h"

namespace ferrowyn {

struct HistoryExport {
    std::size_t clips = 0;
    std::size_t images = 0;
    // Records whose image the store no longer holds: written without it.
    std::size_t missing_images = 0;
};

// Whether `clips` is what an export takes: an array of objects.
bool is_history_record_list(const nlohmann::json& clips);

// Writes the file at `path` whole or not at all (a temporary file of mode 0600 beside it, renamed
// into place). Each record's `imageFingerprint` becomes `imagePng`, the stored PNG in base64.
// Progress counts the records written. Fails with "Could not write the file: " and why, or with
// "Could not write the file: the export was stopped" once `stopped` is set; `path` is untouched
// then.
Result<HistoryExport> export_history_file(const std::filesystem::path& path,
                                          const nlohmann::json& clips, const ImageStore& store,
                                          std::string_view exported_at,
                                          const HistoryProgress& progress,
                                          const std::atomic<bool>& stopped);

}  // namespace ferrowyn
