// How the host reaches the system clipboard, named on the settings screen's OS line.
#pragma once

#include <string_view>

namespace ferrowyn {

enum class ClipboardWay {
    // No system clipboard: the fake platform's, or no display at all.
    InMemory,
    X11,
    // The X selection that XWayland mirrors from the Wayland clipboard.
    XWayland,
    // The compositor's data-control protocol, with the window hidden or not.
    ExtDataControl,
    WlrDataControl,
    // Qt's Wayland clipboard, which a Wayland client sees only while it has the keyboard focus.
    FocusedWindowOnly,
};

// "X11", "XWayland", "Wayland (ext-data-control)", ...
std::string_view clipboard_way_label(ClipboardWay way);

// The way left where the compositor's data control cannot be had: XWayland's mirror when Qt
// runs on it ("xcb") in a Wayland session, the window's own Wayland clipboard when Qt runs on
// Wayland, X11 outside Wayland sessions, and nothing without a display.
ClipboardWay fallback_clipboard_way(bool wayland_session, std::string_view qt_platform);

}  // namespace ferrowyn
