// The window "main" as the picker toggle and the commands see it, which hides itself when another
// program's window has taken the focus, while the page says nothing waits in it (a vault sheet,
// the settings screen, a browser sign-in).
#pragma once

#include <cstdint>

#include "platform/window_control.h"

namespace ferrowyn {

// How long after losing the focus the window looks again where it went: the global hotkey's key
// grab and the window manager's own moves take it away for a moment and give it back.
inline constexpr int blur_hide_delay_ms = 150;

class BlurHidingWindow final : public WindowControl {
  public:
    // `window` (not owned) outlives this.
    explicit BlurHidingWindow(WindowControl& window) : window_(window) {}

    // The page's word; until it has spoken the window never hides on its own.
    void set_allowed(bool allowed) { allowed_ = allowed; }
    bool allowed() const { return allowed_; }

    // The window system reported the focus gone: answers what to hand to focus_left a moment
    // later.
    std::uint64_t focus_lost() const { return presentations_; }

    // Hides the window when hiding is allowed, the window is still shown, the focus is known to
    // be elsewhere, and it has not been brought up again since `lost` (its focus may still be on
    // the way then). A window system that cannot tell keeps the window. Answers whether it hid.
    bool focus_left(std::uint64_t lost);

    std::optional<bool> is_visible() const override { return window_.is_visible(); }
    std::optional<bool> is_focused() const override { return window_.is_focused(); }
    Status show() override { return window_.show(); }
    Status unminimize() override { return window_.unminimize(); }
    // Bringing the window up ends every check pending from an earlier loss of the focus.
    Status focus() override;
    Status hide() override { return window_.hide(); }

  private:
    WindowControl& window_;
    bool allowed_ = false;
    std::uint64_t presentations_ = 0;
};

}  // namespace ferrowyn
