// What does not work in this desktop session and how the user mends it, for the settings screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard_way.h"

namespace ferrowyn {

inline constexpr std::string_view capture_needs_xwayland_note =
    "Clipboard capture needs XWayland here: this compositor offers no data control, so copies "
    "made while this window is hidden are missed";
inline constexpr std::string_view bind_toggle_command_note =
    "Bind Ctrl+Shift+V to `ferrowyn-desktop --toggle-picker` in your desktop's keyboard settings";

struct SessionFacts {
    bool wayland_session = false;
    // How the host reaches the clipboard.
    ClipboardWay clipboard = ClipboardWay::InMemory;
    // The desktop portal has bound the picker shortcut.
    bool portal_shortcut_bound = false;
};

// In a Wayland session: the capture note when the clipboard is seen only while the window has the
// focus (neither data control nor XWayland), and the binding note while no portal shortcut is bound
// (an X grab there only fires while an X window has the focus). Nothing outside Wayland sessions.
std::vector<std::string> session_notes(const SessionFacts& facts);

}  // namespace ferrowyn
