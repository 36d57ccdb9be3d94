// Hiding the window "main" when another program's window has taken the focus, while the page says
// nothing waits in it (a vault sheet, the settings screen, a browser sign-in).
#pragma once

#include <utility>

#include "platform/window_control.h"

namespace ferrowyn {

// How long after losing the activation the window looks again where the focus went: the global
// hotkey's key grab and the window manager's own moves take the activation away for a moment
// and give it back.
inline constexpr int blur_hide_delay_ms = 150;

class BlurHide {
  public:
    explicit BlurHide(WindowLookup find_main_window)
        : find_main_window_(std::move(find_main_window)) {}

    // The page's word; until it has spoken the window never hides on its own.
    void set_allowed(bool allowed) { allowed_ = allowed; }
    bool allowed() const { return allowed_; }

    // Runs `blur_hide_delay_ms` after the window lost the activation. Hides it when hiding is
    // allowed, the window is still shown and the focus is known to be elsewhere; a window system
    // that cannot tell keeps the window. Answers whether it hid the window.
    bool focus_left() const;

  private:
    WindowLookup find_main_window_;
    bool allowed_ = false;
};

}  // namespace ferrowyn
