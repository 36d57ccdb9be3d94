// The desktop portal's GlobalShortcuts names, and the one shortcut the host binds through it.
#pragma once

#include <string>
#include <string_view>

namespace ferrowyn {

inline constexpr std::string_view portal_service = "org.freedesktop.portal.Desktop";
inline constexpr std::string_view portal_path = "/org/freedesktop/portal/desktop";
inline constexpr std::string_view portal_shortcuts_interface =
    "org.freedesktop.portal.GlobalShortcuts";
inline constexpr std::string_view portal_request_interface = "org.freedesktop.portal.Request";

inline constexpr std::string_view picker_shortcut_id = "toggle-picker";
inline constexpr std::string_view picker_shortcut_description = "Show the clip picker";
// The portal's trigger syntax: modifiers in capitals, then the key's keysym name.
inline constexpr std::string_view picker_shortcut_trigger = "CTRL+SHIFT+v";

// The object path of the Request that a portal call with `handle_token` creates for the caller
// with the bus name `unique_name` (":1.42" becomes "1_42"), so that its Response can be awaited
// before the call is made.
std::string portal_request_path(std::string_view unique_name, std::string_view handle_token);

// Why a Request ended without success, from the Response code (1: the user cancelled).
std::string portal_response_problem(unsigned response);

// True when a call that failed with the D-Bus error `name` may succeed later: the bus went away or
// did not answer, or the portal is not on it yet. False for an answer that will not change (the
// portal has no such interface or method, or refused).
bool portal_error_is_transient(std::string_view name);

}  // namespace ferrowyn
