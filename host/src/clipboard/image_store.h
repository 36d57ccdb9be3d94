// The host's store of image clips: one PNG per distinct image, named by its content fingerprint,
// with a 96-pixel thumbnail beside it, in a folder only the user can read. The page holds the
// fingerprints and asks for the bytes through the host.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace ferrowyn {

// The sum of the stored images and their thumbnails beyond which the oldest unpinned images go.
inline constexpr std::uint64_t IMAGE_STORE_CAP_BYTES = std::uint64_t{1} << 30;

// True for 64 lower-case hexadecimal digits, the only names the store ever turns into a path.
bool is_image_fingerprint(std::string_view text);

struct StoredImageInfo {
    std::string fingerprint;
    std::uint64_t bytes = 0;  // the image and its thumbnail
};

struct ImageStoreStats {
    std::size_t count = 0;
    std::uint64_t bytes = 0;
};

struct RetainOutcome {
    ImageStoreStats stats;
    // Referenced images removed to bring the store under its cap, oldest first.
    std::vector<std::string> evicted;
};

// Safe to use from several threads: files appear whole (written aside, then renamed), and the
// store's own bookkeeping is under one mutex, never held while another lock is taken.
class ImageStore {
  public:
    ImageStore(std::filesystem::path folder, std::uint64_t cap_bytes = IMAGE_STORE_CAP_BYTES);

    // Stores the PNG of the image with `fingerprint` and its thumbnail's PNG; an image already
    // stored is kept as it is. Until the next retain() that lists it, the image counts as new and
    // no retain() removes it. Fails with "Failed to store image: " and what went wrong.
    Status put(const std::string& fingerprint, std::span<const std::uint8_t> png,
               std::span<const std::uint8_t> thumbnail);

    // The stored PNG, or its thumbnail's; nullopt for a malformed fingerprint or a file that is
    // not stored.
    std::optional<std::vector<std::uint8_t>> read(std::string_view fingerprint) const;
    std::optional<std::vector<std::uint8_t>> read_thumbnail(std::string_view fingerprint) const;

    bool contains(std::string_view fingerprint) const;
    std::vector<StoredImageInfo> list() const;
    ImageStoreStats stats() const;

    // Keeps the images `referenced` lists (newest first) and those put since they were last
    // listed; removes every other one. Then, while the listed images together exceed the cap,
    // removes the last listed image that is not `pinned`. Pinned images are never removed.
    RetainOutcome retain(const std::vector<std::string>& referenced,
                         const std::set<std::string>& pinned);

    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path image_path(std::string_view fingerprint) const;
    std::filesystem::path thumbnail_path(std::string_view fingerprint) const;
    void remove_locked(const std::string& fingerprint);

    std::filesystem::path folder_;
    std::uint64_t cap_bytes_;
    mutable std::mutex mutex_;
    std::set<std::string> fresh_;
};

}  // namespace ferrowyn
