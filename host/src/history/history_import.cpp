// The document is parsed as a stream: each clip record is handled as soon as it is complete and
// then dropped, so a file of a full image store never sits in memory whole.
#include "history/history_import.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "clipboard/fingerprint.h"
#include "clipboard/image_commands.h"
#include "clipboard/limits.h"
#include "common/base64.h"
#include "common/text_util.h"

namespace ferrowyn {
namespace {

// Ordered, so that records reach the page with their members in the file's order.
using json = nlohmann::ordered_json;

constexpr char kReadFailed[] = "Could not read the file: ";
constexpr char kNotHistory[] = "it is not a Ferrowyn Desktop history file";
// Deeper than any record the app writes; a deeper document is refused before it costs anything.
constexpr int kMaxDepth = 32;

// Ends the parse from inside its callback with the reason the file is refused.
struct Refused {
    std::string reason;
};

// The record with its image stored and its fingerprint worked out, or why it is left out.
Result<json> import_record(json record, ImageStore& store, const ImageDecoder& decode) {
    if (!record.is_object()) return Error{"it is not a clip record"};
    if (const auto secret = record.find("is_secret"); secret != record.end() && *secret == true) {
        return Error{"Secret Vault items are not imported"};
    }
    const auto content = record.find("content");
    if (content == record.end() || !content->is_string()) return Error{"its text is missing"};
    const std::string& text = content->get_ref<const std::string&>();
    if (text.size() > MAX_TEXT_BYTES) return Error{"its text is over 1 MiB"};
    const auto type = record.find("clip_type");
    if (type == record.end() || !type->is_string()) return Error{"its type is missing"};
    const bool is_image = *type == "image";
    // Only the host says where an image is stored.
    record.erase(std::string(HISTORY_FINGERPRINT_MEMBER));
    record.erase(std::string(HISTORY_STORED_IMAGE_MEMBER));

    const auto png = record.find(HISTORY_IMAGE_MEMBER);
    if (png == record.end()) {
        if (is_image) return Error{"its image is missing"};
        if (trim_white_space(text).empty()) return Error{"its text is empty"};
        record["content_hash"] = fingerprint_text(text);
        return record;
    }
    if (!png->is_string()) return Error{"its image is not base64 text"};
    const auto bytes = base64_decode(png->get_ref<const std::string&>());
    if (!bytes) return Error{"Invalid image base64: " + bytes.error().message};
    const auto storable = storable_image(bytes.value(), decode);
    if (!storable) return storable.error();
    const PreparedImage& image = storable.value().image;
    const std::string fingerprint = fingerprint_bytes(image.png);
    if (const Status put = store.put(fingerprint, image.png, storable.value().thumbnail); !put) {
        return put.error();
    }
    record.erase(png);
    record["content_hash"] = is_image ? fingerprint : fingerprint_text(text);
    record[std::string(HISTORY_STORED_IMAGE_MEMBER)] = {
        {"fingerprint", fingerprint}, {"width", image.width}, {"height", image.height}};
    return record;
}

// What the parse callback keeps track of between events.
class Reader {
  public:
    Reader(std::istream& in, std::uint64_t size, ImageStore& store, const ImageDecoder& decode,
           const HistoryProgress& progress, const std::atomic<bool>& stopped)
        : in_(in),
          size_(size),
          store_(store),
          decode_(decode),
          progress_(progress),
          stopped_(stopped) {}

    // One parse event; answers whether the parsed value is kept in the document.
    bool on(int depth, json::parse_event_t event, json& parsed) {
        using Event = json::parse_event_t;
        if (stopped_.load()) throw Refused{"the import was stopped"};
        if (depth > kMaxDepth) throw Refused{"it is nested too deeply"};
        if (depth == 0 && event == Event::object_start) top_is_object_ = true;
        if (depth == 1 && event == Event::key) key_ = parsed.get<std::string>();
        if (depth == 1 && event == Event::value) header_value(parsed);
        if (depth == 1 && key_ == "clips" && event == Event::array_start) {
            check_header();
            in_clips_ = true;
        }
        if (depth == 1 && event == Event::array_end) in_clips_ = false;
        if (!in_clips_ || depth != 2) return true;
        if (event == Event::object_end || event == Event::array_end || event == Event::value) {
            take(std::move(parsed));
            return false;
        }
        return true;
    }

    Result<HistoryImport> finish() {
        if (!top_is_object_) return Error{std::string(kReadFailed) + kNotHistory};
        if (const auto problem = header_problem()) return Error{kReadFailed + *problem};
        if (!clips_seen_) return Error{std::string(kReadFailed) + "it holds no list of clips"};
        if (progress_) progress_(size_, size_);
        return std::move(result_);
    }

  private:
    void header_value(const json& value) {
        if (key_ == "format") format_ = value;
        if (key_ == "version") version_ = value;
        if (key_ == "clips") clips_seen_ = false;  // a value that is not a list
    }

    std::optional<std::string> header_problem() const {
        if (format_ != HISTORY_FORMAT || !version_.is_number_integer()) return kNotHistory;
        if (version_.get<long long>() > HISTORY_VERSION) {
            return "it was written by a newer version of the app (format version " +
                   version_.dump() + ")";
        }
        if (version_.get<long long>() < 1) return kNotHistory;
        return std::nullopt;
    }

    // The clips are read only once the file has said what it is.
    void check_header() {
        if (const auto problem = header_problem()) throw Refused{*problem};
        clips_seen_ = true;
    }

    void take(json record) {
        if (++count_ > MAX_HISTORY_CLIPS) {
            throw Refused{"it holds more than " + std::to_string(MAX_HISTORY_CLIPS) + " clips"};
        }
        auto imported = import_record(std::move(record), store_, decode_);
        if (imported) {
            text_bytes_ +=
                imported.value().dump(-1, ' ', false, json::error_handler_t::replace).size();
            if (text_bytes_ > MAX_HISTORY_TEXT_BYTES) {
                throw Refused{"its clips hold more than 256 MiB of text"};
            }
            result_.clips.push_back(std::move(imported).value());
        } else {
            ++result_.skipped;
            if (result_.problems.size() < HISTORY_PROBLEMS_SAID) {
                result_.problems.push_back("clip " + std::to_string(count_) + ": " +
                                           imported.error().message);
            }
        }
        report_progress();
    }

    void report_progress() {
        if (!progress_) return;
        const auto at = in_.tellg();
        const std::uint64_t done = at < 0 ? size_ : static_cast<std::uint64_t>(at);
        // About a hundred reports for a whole file, however many clips it holds.
        if (size_ > 0 && done * 100 / size_ == reported_ * 100 / size_) return;
        reported_ = done;
        progress_(done, size_);
    }

    std::istream& in_;
    std::uint64_t size_;
    ImageStore& store_;
    const ImageDecoder& decode_;
    const HistoryProgress& progress_;
    const std::atomic<bool>& stopped_;
    bool top_is_object_ = false;
    bool in_clips_ = false;
    bool clips_seen_ = false;
    std::string key_;
    json format_;
    json version_;
    std::size_t count_ = 0;
    std::size_t text_bytes_ = 0;
    std::uint64_t reported_ = 0;
    HistoryImport result_;
};

// The parser's message without its "[json.exception.parse_error.101] " tag.
std::string parse_message(const json::exception& error) {
    const std::string_view text = error.what();
    const auto tag_end = text.find("] ");
    return std::string(tag_end == std::string_view::npos ? text : text.substr(tag_end + 2));
}

}  // namespace

Result<HistoryImport> read_history(std::istream& in, std::uint64_t size, ImageStore& store,
                                   const ImageDecoder& decode, const HistoryProgress& progress,
                                   const std::atomic<bool>& stopped) {
    Reader reader(in, size, store, decode, progress, stopped);
    try {
        // The document itself keeps only the header: every record is dropped once handled.
        [[maybe_unused]] const json header =
            json::parse(in, [&reader](int depth, json::parse_event_t event, json& parsed) {
                return reader.on(depth, event, parsed);
            });
    } catch (const Refused& refused) {
        return Error{kReadFailed + refused.reason};
    } catch (const json::exception& error) {
        return Error{std::string(kReadFailed) + "it is not JSON: " + parse_message(error)};
    }
    return reader.finish();
}

Result<HistoryImport> import_history_file(const std::filesystem::path& path, ImageStore& store,
                                          const ImageDecoder& decode,
                                          const HistoryProgress& progress,
                                          const std::atomic<bool>& stopped) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return Error{std::string(kReadFailed) + "it is not a file"};
    }
    const std::uint64_t size = std::filesystem::file_size(path, error);
    if (error) return Error{kReadFailed + error.message()};
    if (size > MAX_HISTORY_FILE_BYTES) return Error{std::string(kReadFailed) + "it is over 2 GiB"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{kReadFailed + std::string(std::strerror(errno))};
    return read_history(in, size, store, decode, progress, stopped);
}

}  // namespace ferrowyn
