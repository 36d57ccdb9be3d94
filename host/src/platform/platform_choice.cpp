// Choosing the Qt platform from WAYLAND_DISPLAY, DISPLAY, XDG_SESSION_TYPE and QT_QPA_PLATFORM.
#include "platform/platform_choice.h"

namespace ferrowyn {
namespace {

std::optional<std::string> non_empty(const EnvironmentLookup& environment, const char* name) {
    auto value = environment(name);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

}  // namespace

bool is_wayland_session(const EnvironmentLookup& environment) {
    return environment("XDG_SESSION_TYPE") == std::optional<std::string>("wayland") ||
           non_empty(environment, "WAYLAND_DISPLAY").has_value();
}

PlatformChoice choose_platform(const EnvironmentLookup& environment) {
    if (const auto chosen = non_empty(environment, "QT_QPA_PLATFORM")) {
        return {std::nullopt,
                "Ferrowyn Desktop runs on the Qt platform that QT_QPA_PLATFORM names (" + *chosen +
                    ")"};
    }
    const auto x_display = non_empty(environment, "DISPLAY");
    if (is_wayland_session(environment)) {
        if (x_display) {
            return {"xcb",
                    "Ferrowyn Desktop runs on XWayland (DISPLAY " + *x_display +
                        "): there the paste keystroke reaches other windows, and XWayland's copy "
                        "of the clipboard can be watched where the compositor offers no data "
                        "control"};
        }
        return {std::nullopt,
                "Ferrowyn Desktop runs on Wayland: the session has no XWayland (DISPLAY is not "
                "set)"};
    }
    if (x_display)
        return {std::nullopt, "Ferrowyn Desktop runs on X11 (DISPLAY " + *x_display + ")"};
    return {
        std::nullopt,
        "Ferrowyn Desktop leaves the platform to Qt: neither WAYLAND_DISPLAY nor DISPLAY is set"};
}

}  // namespace ferrowyn
