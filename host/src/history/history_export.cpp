// The file is written one record at a time, so an export of a full image store never holds more
// than one image in memory.
#include "history/history_export.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/base64.h"
#include "common/private_file_writer.h"

namespace ferrowyn {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Turns the page's clip records into one JSON document, streamed through a PrivateFileWriter. The
// header is written first with its object left open, then each record with its image read from the
// store, then the closing brackets. Nothing appears at the target path until the commit at the
// end, so a return before it leaves any earlier file there as it was. The summary counts what was
// written as the loop goes.
constexpr char kWriteFailed[] = "Could not write the file: ";

// The members a record is written with first, in this order; others follow as they come.
constexpr std::array<std::string_view, 11> kRecordOrder = {
    "content",       "content_hash", "clip_type", "source_domain", "is_pinned",     "use_count",
    "collection_id", "tags",         "metadata",  "created_at",    "last_copied_at"};

std::string dump(const ordered_json& value) {
    // Text from the clipboard may hold broken UTF-8; it is replaced rather than refused.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

ordered_json ordered_record(const json& record) {
    ordered_json ordered = ordered_json::object();
    for (const std::string_view name : kRecordOrder) {
        if (const auto found = record.find(name); found != record.end()) {
            // ordered_json keeps members in insertion order, so this loop sets the order in the
            // file; a listed member the record lacks is skipped.
            ordered[std::string(name)] = *found;
        }
    }
    for (const auto& [name, value] : record.items()) {
        const bool listed =
            std::find(kRecordOrder.begin(), kRecordOrder.end(), name) != kRecordOrder.end();
        // An `imagePng` the page hands over is dropped too, so pictures in the file come only from
        // the store.
        if (!listed && name != HISTORY_FINGERPRINT_MEMBER && name != HISTORY_IMAGE_MEMBER) {
            ordered[name] = value;
        }
    }
    return ordered;
}

}  // namespace

bool is_history_record_list(const json& clips) {
    return clips.is_array() &&
           std::all_of(clips.begin(), clips.end(), [](const json& c) { return c.is_object(); });
}

Result<HistoryExport> export_history_file(const std::filesystem::path& path, const json& clips,
                                          const ImageStore& store, std::string_view exported_at,
                                          const HistoryProgress& progress,
                                          const std::atomic<bool>& stopped) {
    // The loop below looks up members in each record, which needs them all to be objects.
    if (!is_history_record_list(clips)) {
        return Error{std::string(kWriteFailed) + "the clips are not a list of records"};
    }
    PrivateFileWriter file(path);
    if (!file.opened()) return Error{kWriteFailed + file.opened().error().message};

    ordered_json header;
    header["format"] = HISTORY_FORMAT;
    header["version"] = HISTORY_VERSION;
    header["exportedAt"] = exported_at;
    std::string head = dump(header);
    // For example {"format":"x"} becomes {"format":"x" and the clips member follows after a comma.
    head.pop_back();  // the closing brace: the clips follow
    // The result can be dropped because the writer keeps its first failure and answers it again on
    // the next write or the commit.
    static_cast<void>(file.write(head + ",\"clips\":["));

    HistoryExport summary;
    for (const json& record : clips) {
        // Returning here destroys the writer uncommitted, which removes the temporary file.
        if (stopped.load()) return Error{std::string(kWriteFailed) + "the export was stopped"};
        ordered_json written = ordered_record(record);
        const auto fingerprint = record.find(HISTORY_FINGERPRINT_MEMBER);
        // A fingerprint that is not a string is left out without counting as a missing image.
        if (fingerprint != record.end() && fingerprint->is_string()) {
            const auto png = store.read(fingerprint->get_ref<const std::string&>());
            if (png) {
                written[std::string(HISTORY_IMAGE_MEMBER)] = base64_encode(*png);
                ++summary.images;
            } else {
                ++summary.missing_images;
            }
        }
        // The separator goes before the record, so no comma trails the last one; an empty list
        // still closes as valid JSON.
        const Status wrote = file.write((summary.clips == 0 ? "\n" : ",\n") + dump(written));
        if (!wrote) return Error{kWriteFailed + wrote.error().message};
        ++summary.clips;
        if (progress) progress(summary.clips, clips.size());
    }
    static_cast<void>(file.write("\n]}\n"));
    // Also brings up a failure of the closing write above, whose result was dropped.
    if (const Status committed = file.commit(); !committed) {
        return Error{kWriteFailed + committed.error().message};
    }
    return summary;
}

}  // namespace ferrowyn
