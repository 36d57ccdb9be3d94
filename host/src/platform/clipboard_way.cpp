// The names of the ways to the clipboard, and the choice where data control is missing.
#include "platform/clipboard_way.h"

namespace ferrowyn {

std::string_view clipboard_way_label(ClipboardWay way) {
    switch (way) {
        case ClipboardWay::InMemory:
            return "in memory only";
        case ClipboardWay::X11:
            return "X11";
        case ClipboardWay::XWayland:
            return "XWayland";
        case ClipboardWay::ExtDataControl:
            return "Wayland (ext-data-control)";
        case ClipboardWay::WlrDataControl:
            return "Wayland (wlr-data-control)";
        case ClipboardWay::FocusedWindowOnly:
            return "Wayland (focused window only)";
    }
    return "unknown";
}

ClipboardWay fallback_clipboard_way(bool wayland_session, std::string_view qt_platform) {
    if (qt_platform == "xcb") return wayland_session ? ClipboardWay::XWayland : ClipboardWay::X11;
    if (qt_platform == "wayland" || qt_platform.starts_with("wayland-")) {
        return ClipboardWay::FocusedWindowOnly;
    }
    return ClipboardWay::InMemory;
}

}  // namespace ferrowyn
