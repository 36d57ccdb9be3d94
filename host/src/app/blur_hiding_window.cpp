// The decision behind hiding the window on focus loss.
#include "app/blur_hiding_window.h"

namespace ferrowyn {

Status BlurHidingWindow::focus() {
    ++presentations_;
    return window_.focus();
}

bool BlurHidingWindow::focus_left(std::uint64_t lost) {
    if (!allowed_ || lost != presentations_) return false;
    if (!window_.is_visible().value_or(false)) return false;
    if (window_.is_focused().value_or(true)) return false;
    return window_.hide().ok();
}

}  // namespace ferrowyn
