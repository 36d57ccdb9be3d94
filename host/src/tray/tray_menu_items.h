// The tray icon's identity and its menu's items, top to bottom.
#pragma once

#include <array>

namespace ferrowyn {

struct TrayMenuItem {
    const char* id;
    const char* label;
    bool separator_before;
};

// "pause" starts with the label for running capture.
inline constexpr std::array<TrayMenuItem, 4> tray_menu_items{{
    {"open", "Open Ferrowyn", false},
    {"pause", "Pause Capture", false},
    {"dashboard", "Open Web Dashboard", false},
    {"quit", "Quit Ferrowyn", true},
}};

inline constexpr const char* tray_identifier = "ferrowyn-tray";
inline constexpr const char* tray_tooltip = "Ferrowyn \u2014 Cross-App Clipboard Sync";

}  // namespace ferrowyn
