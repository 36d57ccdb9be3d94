// Request paths, Response codes and call errors of the desktop portal.
#include "hotkey/portal_names.h"

#include <algorithm>
#include <array>

namespace ferrowyn {

std::string portal_request_path(std::string_view unique_name, std::string_view handle_token) {
    std::string sender;
    for (const char c : unique_name) {
        if (c == ':') continue;
        sender += c == '.' ? '_' : c;
    }
    return std::string(portal_path) + "/request/" + sender + "/" + std::string(handle_token);
}

std::string portal_response_problem(unsigned response) {
    if (response == 1) return "the shortcut was declined in the desktop's dialog";
    return "the desktop portal ended the request (response " + std::to_string(response) + ")";
}

bool portal_error_is_transient(std::string_view name) {
    constexpr std::string_view prefix = "org.freedesktop.DBus.Error.";
    if (!name.starts_with(prefix)) return false;
    const std::string_view error = name.substr(prefix.size());
    // A service started on demand that failed to start may start the next time.
    if (error.starts_with("Spawn.")) return true;
    constexpr std::array<std::string_view, 8> transient = {
        "NoReply",  "Timeout",   "TimedOut",       "Disconnected",
        "NoServer", "NoNetwork", "ServiceUnknown", "NameHasNoOwner"};
    return std::ranges::find(transient, error) != transient.end();
}

}  // namespace ferrowyn
