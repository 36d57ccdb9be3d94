// The dialog runs first, on the UI thread; the file work then runs through the injected runner.
#include "history/history_commands.h"

#include <ctime>
#include <utility>

#include "history/history_export.h"
#include "history/history_import.h"

namespace ferrowyn {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Builds the two handlers that move the history between a file the user picks and the page. Both
// refuse a call while busy, mark themselves busy, ask for the path, pass the file work to the
// runner and turn its outcome into JSON. They hold the shared state through a shared pointer, so
// it lives as long as either handler does. The time helpers give local parts for the suggested
// file name and UTC parts for the stamp inside the file.
std::tm broken_down(std::chrono::system_clock::time_point at, bool local) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm parts{};
    if (local) {
        localtime_r(&seconds, &parts);
    } else {
        gmtime_r(&seconds, &parts);
    }
    return parts;
}

std::string formatted(const std::tm& parts, const char* format) {
    char text[64];
    // strftime returns 0 when the result does not fit in the buffer, which would give an empty
    // string here.
    const std::size_t length = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, length);
}

std::string utc_iso_time(std::chrono::system_clock::time_point at) {
    return formatted(broken_down(at, false), "%Y-%m-%dT%H:%M:%SZ");
}

HistoryProgress progress_events(EventSink& events, const char* operation) {
    // Holds the sink by reference and the operation as a bare pointer, so both must outlive the
    // callback; the callers pass string literals.
    return [&events, operation](std::uint64_t done, std::uint64_t total) {
        events.emit(kHistoryProgressEvent,
                    {{"operation", operation}, {"done", done}, {"total", total}});
    };
}

// Clears the busy flag however the command ends.
class BusyMark {
  public:
    // Must be created only after the flag was found clear: a refused call that made one would
    // clear the running command's flag on its way out.
    explicit BusyMark(bool& busy) : busy_(busy) { busy_ = true; }
    ~BusyMark() { busy_ = false; }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

  private:
    bool& busy_;
};

constexpr char kUnderWay[] = "another export or import is under way";

}  // namespace

std::string default_history_file_name(std::chrono::system_clock::time_point at) {
    return "ferrowyn-history-" + formatted(broken_down(at, true), "%Y-%m-%d") + ".json";
}

HistoryFiles::HistoryFiles(HistoryParts parts)
    : shared_(std::make_shared<Shared>(Shared{std::move(parts)})) {}

CommandHandler HistoryFiles::export_command() const {
    return [shared = shared_](const json& args) -> CommandResult {
        constexpr char kFailed[] = "Could not export the history: ";
        const auto clips = args.find("clips");
        if (clips == args.end() || !is_history_record_list(*clips)) {
            return CommandError{std::string(kFailed) + "`clips` must be a list of clip records"};
        }
        if (shared->busy) return CommandError{std::string(kFailed) + kUnderWay};
        const BusyMark busy(shared->busy);
        const HistoryParts& parts = shared->parts;
        // Read once, before the dialog, so the suggested name and the export stamp come from the
        // same moment however long the user takes.
        const auto now = parts.now();
        const auto path = parts.choose(HistoryFileChoice::Export,
                                       parts.documents / default_history_file_name(now));
        if (!path) return ordered_json(nullptr);

        // Stays empty if the runner returns without calling the work, which is told apart below
        // from work that ran and failed.
        std::optional<Result<HistoryExport>> outcome;
        // The work captures locals by reference, so the runner must not return before it has
        // ended.
        parts.run([&](const std::atomic<bool>& stopped) {
            outcome = export_history_file(*path, *clips, parts.store, utc_iso_time(now),
                                          progress_events(parts.events, "export"), stopped);
        });
        if (!outcome) return CommandError{"Could not write the file: the export did not run"};
        // The outer optional says whether the work ran, the inner result whether it succeeded.
        if (!*outcome) return outcome->error();
        const HistoryExport& written = outcome->value();
        ordered_json answer;
        answer["path"] = path->string();
        answer["clips"] = written.clips;
        answer["images"] = written.images;
        answer["missingImages"] = written.missing_images;
        return answer;
    };
}

CommandHandler HistoryFiles::import_command() const {
    return [shared = shared_](const json&) -> CommandResult {
        if (shared->busy) {
            return CommandError{std::string("Could not import the history: ") + kUnderWay};
        }
        const BusyMark busy(shared->busy);
        const HistoryParts& parts = shared->parts;
        const auto path = parts.choose(HistoryFileChoice::Import, parts.documents);
        // Cancelling is not an error: the answer is null, and the mark's destructor frees the flag
        // for the next call.
        if (!path) return ordered_json(nullptr);

        std::optional<Result<HistoryImport>> outcome;
        parts.run([&](const std::atomic<bool>& stopped) {
            outcome = import_history_file(*path, parts.store, parts.decode,
                                          progress_events(parts.events, "import"), stopped);
        });
        if (!outcome) return CommandError{"Could not read the file: the import did not run"};
        if (!*outcome) return outcome->error();
        // Not const, so that the clips can be moved into the answer instead of copied.
        HistoryImport& read = outcome->value();
        ordered_json answer;
        answer["path"] = path->string();
        answer["clips"] = std::move(read.clips);
        answer["skipped"] = read.skipped;
        answer["problems"] = read.problems;
        return answer;
    };
}

}  // namespace ferrowyn
