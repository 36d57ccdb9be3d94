// The store's folder holds "<fingerprint>.png" and "thumbnails/<fingerprint>.png"; anything else
// found there (a temporary file left by a crash) is removed by the next retain().
#include "clipboard/image_store.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <utility>

#include "common/private_file.h"

namespace ferrowyn {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtension = ".png";

// The fingerprint a file name stands for, or nullopt for a name the store never writes.
std::optional<std::string> fingerprint_of(const fs::path& file) {
    const std::string name = file.filename().string();
    // A stored name is 64 digits and the 4 characters of the extension, 68 in all. Checking the
    // length first makes the cut at 64 fall exactly before the extension.
    if (name.size() != 64 + kExtension.size() || !name.ends_with(kExtension)) return std::nullopt;
    std::string fingerprint = name.substr(0, 64);
    if (!is_image_fingerprint(fingerprint)) return std::nullopt;
    return fingerprint;
}

std::uint64_t size_or_zero(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    // On failure file_size returns the largest value its type holds, which would wreck every sum,
    // so an unreadable or missing file counts as zero.
    return error ? 0 : size;
}

std::optional<std::vector<std::uint8_t>> read_whole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The regular files directly in `folder`; none when it cannot be read.
std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // The error_code overloads keep the walk from throwing; an error ends it with the files found
    // so far. The paths are collected before anything is returned, so callers can delete files
    // while looping over the result.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code type_error;
        if (it->is_regular_file(type_error)) files.push_back(it->path());
    }
    return files;
}

}  // namespace

bool is_image_fingerprint(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

ImageStore::ImageStore(fs::path folder, std::uint64_t cap_bytes)
    : folder_(std::move(folder)), cap_bytes_(cap_bytes) {}

fs::path ImageStore::image_path(std::string_view fingerprint) const {
    return folder_ / (std::string(fingerprint) + std::string(kExtension));
}

fs::path ImageStore::thumbnail_path(std::string_view fingerprint) const {
    return folder_ / "thumbnails" / (std::string(fingerprint) + std::string(kExtension));
}

Status ImageStore::put(const std::string& fingerprint, std::span<const std::uint8_t> png,
                       std::span<const std::uint8_t> thumbnail) {
    // This check comes before any path is built, because the fingerprint becomes part of a file
    // name.
    if (!is_image_fingerprint(fingerprint)) {
        return Error{"Failed to store image: the fingerprint is malformed"};
    }
    if (png.empty()) return Error{"Failed to store image: there are no bytes"};
    const std::lock_guard lock(mutex_);
    const auto failed = [](const Status& status) {
        return Error{"Failed to store image: " + status.error().message};
    };
    if (const Status made = ensure_private_folder(folder_ / "thumbnails"); !made) {
        return failed(made);
    }
    if (const Status made = ensure_private_folder(folder_); !made) return failed(made);
    // The thumbnail first: once the image is there, rows can draw it.
    std::error_code error;
    // An empty thumbnail is allowed and leaves the image without one. An existing thumbnail is not
    // rewritten.
    if (!thumbnail.empty() && !fs::exists(thumbnail_path(fingerprint), error)) {
        if (const Status written = write_private_file(thumbnail_path(fingerprint), thumbnail);
            !written) {
            return failed(written);
        }
    }
    // Zero stands for both a missing and an empty file, so an image file left empty is written
    // again, while one with content is kept.
    if (size_or_zero(image_path(fingerprint)) == 0) {
        if (const Status written = write_private_file(image_path(fingerprint), png); !written) {
            return failed(written);
        }
    }
    // This is reached for an image that was already stored too, so putting an old image again
    // protects it from the next retain(). The mark is set under the same lock as the writes, so
    // retain() cannot find the new file without it.
    fresh_.insert(fingerprint);
    return {};
}

// Reading takes no lock. An image that retain() removes first simply reads as nullopt.
std::optional<std::vector<std::uint8_t>> ImageStore::read(std::string_view fingerprint) const {
    if (!is_image_fingerprint(fingerprint)) return std::nullopt;
    return read_whole(image_path(fingerprint));
}

std::optional<std::vector<std::uint8_t>> ImageStore::read_thumbnail(
    std::string_view fingerprint) const {
    if (!is_image_fingerprint(fingerprint)) return std::nullopt;
    return read_whole(thumbnail_path(fingerprint));
}

bool ImageStore::contains(std::string_view fingerprint) const {
    if (!is_image_fingerprint(fingerprint)) return false;
    std::error_code error;
    return fs::is_regular_file(image_path(fingerprint), error);
}

// This must not lock mutex_: retain() calls it, directly and through stats(), while holding that
// non-recursive mutex. The thumbnails folder is not a regular file and so is not listed as an
// image.
std::vector<StoredImageInfo> ImageStore::list() const {
    std::vector<StoredImageInfo> images;
    for (const fs::path& file : files_in(folder_)) {
        const auto fingerprint = fingerprint_of(file);
        if (!fingerprint) continue;
        images.push_back(
            {*fingerprint, size_or_zero(file) + size_or_zero(thumbnail_path(*fingerprint))});
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(images.begin(), images.end(),
              [](const auto& a, const auto& b) { return a.fingerprint < b.fingerprint; });
    return images;
}

ImageStoreStats ImageStore::stats() const {
    ImageStoreStats stats;
    for (const StoredImageInfo& image : list()) {
        ++stats.count;
        stats.bytes += image.bytes;
    }
    return stats;
}

// The caller must hold mutex_, since fresh_ changes here. A file that is already gone is not an
// error, so an image without a thumbnail needs no special case.
void ImageStore::remove_locked(const std::string& fingerprint) {
    std::error_code error;
    fs::remove(image_path(fingerprint), error);
    fs::remove(thumbnail_path(fingerprint), error);
    fresh_.erase(fingerprint);
}

// Works in three passes under one lock: unlisted images go, then thumbnails without an image, then
// listed images from the oldest until the cap is met. The cap is applied last so that it is
// measured on what the first passes left.
RetainOutcome ImageStore::retain(const std::vector<std::string>& referenced,
                                 const std::set<std::string>& pinned) {
    const std::lock_guard lock(mutex_);
    const std::set<std::string> listed(referenced.begin(), referenced.end());
    // Being listed ends an image's protection as new: if a later call leaves it out, it is
    // removed.
    for (const std::string& fingerprint : listed) fresh_.erase(fingerprint);
    std::error_code error;
    for (const fs::path& file : files_in(folder_)) {
        const auto fingerprint = fingerprint_of(file);
        if (!fingerprint) {
            fs::remove(file, error);
        } else if (!listed.contains(*fingerprint) && !fresh_.contains(*fingerprint)) {
            remove_locked(*fingerprint);
        }
    }
    // This follows the image pass so that it sees which images remain. put() writes a thumbnail
    // before its image, but under the same mutex, so a half-finished put is not mistaken for an
    // orphan.
    for (const fs::path& file : files_in(folder_ / "thumbnails")) {
        const auto fingerprint = fingerprint_of(file);
        if (!fingerprint || !fs::exists(image_path(*fingerprint), error)) fs::remove(file, error);
    }

    std::map<std::string, std::uint64_t> sizes;
    for (const StoredImageInfo& image : list()) sizes.emplace(image.fingerprint, image.bytes);
    std::uint64_t listed_bytes = 0;
    std::vector<std::string> order;
    std::set<std::string> seen;
    for (const std::string& fingerprint : referenced) {
        const auto found = sizes.find(fingerprint);
        // Listed fingerprints without a file are skipped, and a repeated one counts once, at its
        // first and therefore newest place. Counting it twice would inflate the sum and evict too
        // much.
        if (found == sizes.end() || !seen.insert(fingerprint).second) continue;
        order.push_back(fingerprint);
        listed_bytes += found->second;
    }
    RetainOutcome outcome;
    // Walks from the oldest end. With a cap of 100 and sizes 50, 40 and 30, newest first, the sum
    // is 120: the 30 goes, 90 remains and the loop stops. Were the 30 pinned, the 40 would go
    // instead, leaving 80.
    for (auto it = order.rbegin(); it != order.rend() && listed_bytes > cap_bytes_; ++it) {
        if (pinned.contains(*it)) continue;
        listed_bytes -= sizes[*it];
        remove_locked(*it);
        outcome.evicted.push_back(*it);
    }
    // Counted afresh from the folder, so new images not yet listed are included here although they
    // took no part in the cap's sum. The reported bytes can therefore exceed the cap.
    outcome.stats = stats();
    return outcome;
}

}  // namespace ferrowyn
