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

// The last content fingerprint the watcher reported or the writer put on the clipboard, with at
// most one other fingerprint that stands for the same content: the full-size PNG of an image that
// was reported smaller. No code holds this mutex while taking another lock.
class FingerprintSlot {
  public:
    std::string load() const {
        const std::lock_guard lock(mutex_);
        return value_;
    }
    void store(std::string fingerprint) {
        const std::lock_guard lock(mutex_);
        value_ = std::move(fingerprint);
        also_.clear();
    }
    // True when `fingerprint` is the slot's value or the one that stands for it.
    bool covers(const std::string& fingerprint) const {
        const std::lock_guard lock(mutex_);
        return covered(fingerprint);
    }
    // Stores `fingerprint` (with `also` standing for the same content) and answers true when the
    // slot did not cover it; answers false and changes nothing otherwise.
    bool record_if_changed(const std::string& fingerprint, std::string also = {}) {
        const std::lock_guard lock(mutex_);
        if (covered(fingerprint)) return false;
        value_ = fingerprint;
        also_ = std::move(also);
        return true;
    }

  private:
    bool covered(const std::string& fingerprint) const {
        return value_ == fingerprint || (!also_.empty() && also_ == fingerprint);
    }

    mutable std::mutex mutex_;
    std::string value_;
    std::string also_;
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
