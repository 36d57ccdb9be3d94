// The watcher's pace and the size limits on what it reports to the page.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace ferrowyn {

// The fallback look at the clipboard, after this long without one.
inline constexpr std::chrono::milliseconds POLL_INTERVAL{450};
// The wait after a change notification before reading, so an owner that sets the selection
// twice in a row is read once.
inline constexpr std::chrono::milliseconds CHANGE_COALESCE_DELAY{5};
// Largest trimmed text, in UTF-8 bytes, that is reported (1 MiB); a larger one is not kept and
// the tray says so. The page syncs only texts up to 10,000 bytes and keeps longer ones local.
inline constexpr std::size_t MAX_TEXT_BYTES = std::size_t{1} << 20;
// Bitmaps wider or taller than this are scaled down to fit a square of this side.
inline constexpr std::uint32_t MAX_IMAGE_SIDE = 1600;
// Largest data URL (prefix included), in characters, of an image uploaded to the web service.
inline constexpr std::size_t MAX_DATA_URL_LENGTH = 1800000;
// An image whose data URL is over the limit even when shrunk until its longer side is this
// small is uploaded without its picture.
inline constexpr std::uint32_t MIN_SHRUNK_SIDE = 256;

}  // namespace ferrowyn
