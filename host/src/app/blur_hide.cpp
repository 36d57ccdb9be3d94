// The decision behind hiding the window on focus loss.
#include "app/blur_hide.h"

namespace ferrowyn {

bool BlurHide::focus_left() const {
    if (!allowed_) return false;
    WindowControl* window = find_main_window_ ? find_main_window_() : nullptr;
    if (window == nullptr || !window->is_visible().value_or(false)) return false;
    if (window->is_focused().value_or(true)) return false;
    return window->hide().ok();
}

}  // namespace ferrowyn
