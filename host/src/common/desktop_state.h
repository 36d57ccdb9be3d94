// The host's shared state: the capture-paused flag, the last-fingerprint slot and the tray's
// pause-item slot.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace ferrowyn {

// The last content fingerprint the watcher reported or the writer put on the clipboard.
// No code holds this mutex while taking another lock.
class FingerprintSlot {
  public:
    std::string load() const {
        const std::lock_guard lock(mutex_);
        return value_;
    }
    void store(std::string fingerprint) {
        const std::lock_guard lock(mutex_);
        value_ = std::move(fingerprint);
    }
    // Stores `fingerprint` and answers true when it differs from the slot; answers false otherwise.
    bool record_if_changed(const std::string& fingerprint) {
        const std::lock_guard lock(mutex_);
        if (value_ == fingerprint) return false;
        value_ = fingerprint;
        return true;
    }

  private:
    mutable std::mutex mutex_;
    std::string value_;
};

// Relabels the tray's pause item; set once by the setup hook after the tray menu exists.
using PauseItemRelabel = std::function<void(bool paused)>;

struct DesktopState {
    std::shared_ptr<std::atomic<bool>> capture_paused = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<FingerprintSlot> last_fingerprint = std::make_shared<FingerprintSlot>();

    void set_pause_item(PauseItemRelabel relabel) {
        const std::lock_guard lock(pause_item_mutex_);
        pause_item_ = std::move(relabel);
    }
    // Relabels the pause item when one is set; a missing item is not an error.
    void relabel_pause_item(bool paused) const {
        const std::lock_guard lock(pause_item_mutex_);
        if (pause_item_) pause_item_(paused);
    }

  private:
    mutable std::mutex pause_item_mutex_;
    PauseItemRelabel pause_item_;
};

}  // namespace ferrowyn
