// Request paths and Response codes of the desktop portal.
#include "hotkey/portal_names.h"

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

}  // namespace ferrowyn
