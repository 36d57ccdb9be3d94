// The page's commands "export_history" and "import_history": the host asks the user for the file
// (the page never names a path), does the file work away from the UI thread with progress events,
// and answers what it did.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bridge/command.h"
#include "bridge/event_sink.h"
#include "clipboard/image_store.h"
#include "platform/clipboard.h"

namespace ferrowyn {

inline constexpr char kExportHistoryCommand[] = "export_history";
inline constexpr char kImportHistoryCommand[] = "import_history";
// {operation: "export" | "import", done, total}: records written, or bytes read, so far.
inline constexpr char kHistoryProgressEvent[] = "history-file-progress";

enum class HistoryFileChoice { Export, Import };

// Asks the user for the file to export to (`suggested`: the default file) or to import (the
// default folder); nullopt when the user cancels.
using HistoryFileChooser = std::function<std::optional<std::filesystem::path>(
    HistoryFileChoice, const std::filesystem::path& suggested)>;

// Runs `work` away from the UI thread and returns once it has ended, the window going on
// meanwhile; `stopped` is set when the work must end early (the app quits).
using HistoryWorkRunner =
    std::function<void(const std::function<void(const std::atomic<bool>& stopped)>& work)>;

struct HistoryParts {
    ImageStore& store;
    ImageDecoder decode;
    EventSink& events;
    HistoryFileChooser choose;
    HistoryWorkRunner run;
    std::function<std::chrono::system_clock::time_point()> now;
    // Where an export is suggested first (the user's documents folder).
    std::filesystem::path documents;
};

// "ferrowyn-history-YYYY-MM-DD.json" for the local date of `at`.
std::string default_history_file_name(std::chrono::system_clock::time_point at);

// Both commands share one flag: while one runs (its dialog or its file work), the other and a
// second call answer "… another export or import is under way".
class HistoryFiles {
  public:
    explicit HistoryFiles(HistoryParts parts);

    // {clips: array of clip records} -> null when the user cancels, else {path, clips, images,
    // missingImages}. Fails with "Could not export the history: " (a bad argument, another one
    // under way) or "Could not write the file: " and why.
    CommandHandler export_command() const;

    // {} -> null when the user cancels, else {path, clips, skipped, problems} (see HistoryImport).
    // Fails with "Could not import the history: " (another one under way) or "Could not read the
    // file: " and why.
    CommandHandler import_command() const;

  private:
    struct Shared {
        HistoryParts parts;
        bool busy = false;
    };
    std::shared_ptr<Shared> shared_;
};

}  // namespace ferrowyn
