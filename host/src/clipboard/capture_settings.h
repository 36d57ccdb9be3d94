// What the page decides about capture and the watcher thread reads: the apps whose copies are
// skipped, and whether the clipboard is kept when the app that copied closes.
#pragma once

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ferrowyn {

// True when one of `owner_classes` (a window's WM_CLASS instance and class names) is in
// `excluded`, compared without regard to ASCII letter case.
inline bool app_class_excluded(const std::vector<std::string>& excluded,
                               const std::vector<std::string>& owner_classes) {
    const auto same = [](std::string_view a, std::string_view b) {
        return std::ranges::equal(a, b, [](char x, char y) {
            const auto lower = [](char c) {
                return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            };
            return lower(x) == lower(y);
        });
    };
    return std::ranges::any_of(owner_classes, [&](const std::string& owner) {
        return !owner.empty() &&
               std::ranges::any_of(excluded, [&](const std::string& e) { return same(e, owner); });
    });
}

// Set on the GUI thread by the page's commands, read by the watcher thread.
class CaptureSettings {
  public:
    void set_excluded_apps(std::vector<std::string> classes) {
        const std::lock_guard lock(mutex_);
        excluded_ = std::move(classes);
    }
    bool excludes(const std::vector<std::string>& owner_classes) const {
        const std::lock_guard lock(mutex_);
        return app_class_excluded(excluded_, owner_classes);
    }
    bool has_exclusions() const {
        const std::lock_guard lock(mutex_);
        return !excluded_.empty();
    }

    void set_keep_on_close(bool keep) { keep_on_close_.store(keep); }
    bool keep_on_close() const { return keep_on_close_.load(); }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> excluded_;
    std::atomic<bool> keep_on_close_{true};
};

}  // namespace ferrowyn
