// Which Qt platform the host runs on, chosen from the session's environment before Qt starts.
#pragma once

#include <optional>
#include <string>

#include "platform/environment.h"

namespace ferrowyn {

struct PlatformChoice {
    // The value to give QT_QPA_PLATFORM, or nullopt to leave Qt's own choice (or the user's).
    std::optional<std::string> qpa_platform;
    // One line for the log: the platform and why.
    std::string reason;
};

// True in a Wayland session: XDG_SESSION_TYPE is "wayland" or WAYLAND_DISPLAY is set.
bool is_wayland_session(const EnvironmentLookup& environment);

// In a Wayland session with XWayland (DISPLAY set) and no QT_QPA_PLATFORM of the user's, the host
// runs on XWayland ("xcb"): the paste keystroke and the input focus work there, and the X
// selection that the compositor mirrors is the clipboard to watch where the compositor offers no
// data control (a Wayland client sees the clipboard only while it has the keyboard focus). Every
// other case leaves the platform as it is. Cannot fail.
PlatformChoice choose_platform(const EnvironmentLookup& environment);

}  // namespace ferrowyn
