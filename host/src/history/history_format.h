// The history file: the clips of this device as one JSON document, images inlined as PNG, in a
// versioned format that the app reads back.
//
//   {"format": "ferrowyn-desktop-history", "version": 1, "exportedAt": "<ISO 8601>",
//    "clips": [{"content": …, "content_hash": …, "clip_type": …, …, "imagePng": "<base64>"}]}
//
// The page decides what a clip record holds; the host only inlines and takes out the pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace ferrowyn {

inline constexpr std::string_view HISTORY_FORMAT = "ferrowyn-desktop-history";
inline constexpr int HISTORY_VERSION = 1;

// A record's picture in the file: the standard base64 of its PNG.
inline constexpr std::string_view HISTORY_IMAGE_MEMBER = "imagePng";
// What the page hands over on export in its place: the fingerprint of the stored image.
inline constexpr std::string_view HISTORY_FINGERPRINT_MEMBER = "imageFingerprint";
// What an import answers in its place: {fingerprint, width, height} of the image as stored.
inline constexpr std::string_view HISTORY_STORED_IMAGE_MEMBER = "storedImage";

// Larger files are not read (a full image store inlined is about 1.4 GiB).
inline constexpr std::uint64_t MAX_HISTORY_FILE_BYTES = std::uint64_t{2} << 30;
// More clips than this in one file are refused: the history keeps 250 that are not pinned.
inline constexpr std::size_t MAX_HISTORY_CLIPS = 5000;
// The text of all clips together (everything but their pictures) handed to the page at most.
inline constexpr std::size_t MAX_HISTORY_TEXT_BYTES = std::size_t{256} << 20;

// Work done so far out of the whole (clips written, bytes read), for a progress line.
using HistoryProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

}  // namespace ferrowyn
