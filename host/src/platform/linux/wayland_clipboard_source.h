// The clipboard as the watcher reads it through Wayland's data-control protocol: every selection
// announces itself, so the watcher reads soon after each copy and never while nothing changed.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/linux/pipe_transfer.h"
#include "platform/linux/wayland_data_control.h"

namespace ferrowyn {

struct WaylandReadLimits {
    ReceiveLimits text;
    ReceiveLimits image;
};

// One per reading thread; they may share one connection.
class WaylandClipboardSource final : public ClipboardSource, public ClipboardChanges {
  public:
    WaylandClipboardSource(std::shared_ptr<WaylandDataControl> control, ImageDecoder decode,
                           WaylandReadLimits limits);

    std::uint64_t generation() override;
    // Also true while the password-manager hint cannot be read: the look after the next one asks
    // again.
    bool concealed() override;
    // A text over the limit counts as none; a slow owner counts as none until it is asked again.
    std::optional<std::string> read_text() override;
    std::size_t skipped_text_bytes() override { return skipped_text_bytes_; }
    std::optional<Bitmap> read_bitmap() override;
    ClipboardChanges* changes() override { return this; }

    std::uint64_t notifications() override { return control_->selection().serial; }
    bool wait_for_notification(std::uint64_t seen, std::chrono::milliseconds timeout,
                               const std::stop_token& stop) override {
        return control_->wait_for_selection(seen, timeout, stop);
    }

  private:
    // The selection numbered `serial` as `mime`. A failure that may pass (a silent owner, a
    // selection changed meanwhile) changes the generation, so the next look asks again.
    Received fetch(std::uint64_t serial, const std::string& mime, const ReceiveLimits& limits);

    std::shared_ptr<WaylandDataControl> control_;
    ImageDecoder decode_;
    WaylandReadLimits limits_;
    std::uint64_t generation_ = 1;
    std::uint64_t seen_serial_ = 0;
    std::size_t skipped_text_bytes_ = 0;
};

}  // namespace ferrowyn
