// PlatformInfo for the operating system and processor the host was built for.
#include "app/platform_info.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace ferrowyn {
namespace {

// Builds the record from compile-time constants, the caller's notes and clipboard text, and two
// environment variables. platform_info settles the session type first, since that one value is
// both reported and tested for GNOME on Wayland. The desktop list is read only when the session is
// exactly "wayland".
constexpr const char* build_os = "linux";

constexpr const char* build_arch() {
#if defined(__x86_64__)
    return "x86_64";
#elif defined(__aarch64__)
    return "aarch64";
#elif defined(__i386__)
    return "x86";
#elif defined(__arm__)
    return "arm";
#else
    return "unknown";
#endif
}

bool is_utf8(const std::string& text) {
    try {
        // The JSON writer validates UTF-8 and throws on a malformed sequence.
        static_cast<void>(nlohmann::json(text).dump());
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

std::string lower(std::string text) {
    // std::tolower is undefined for negative char values other than EOF, so each byte goes through
    // unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// XDG_CURRENT_DESKTOP is a colon-separated list such as "ubuntu:GNOME".
bool desktop_is_gnome(const EnvironmentLookup& environment) {
    const auto desktops = environment("XDG_CURRENT_DESKTOP");
    if (!desktops) return false;
    // The added colons let the first and last entries match whole: "ubuntu:GNOME" becomes
    // ":ubuntu:gnome:" and matches, while "gnome-classic" does not.
    const std::string list = ":" + lower(*desktops) + ":";
    return list.find(":gnome:") != std::string::npos;
}

}  // namespace

nlohmann::ordered_json platform_info(const EnvironmentLookup& environment,
                                     const std::vector<std::string>& notes,
                                     const std::string& clipboard) {
    const auto raw_session = environment("XDG_SESSION_TYPE");
    // Checked here because a malformed value kept in the record would make a later strict dump of
    // it throw.
    const std::string session = raw_session && is_utf8(*raw_session) ? *raw_session : "unknown";
    nlohmann::ordered_json info;
    info["os"] = build_os;
    info["arch"] = build_arch();
    info["sessionType"] = session;
    info["sourceTag"] = std::string("desktop:") + build_os;
    info["hotkeyLabel"] = "Ctrl+Shift+V";
    info["isGnomeWayland"] = session == "wayland" && desktop_is_gnome(environment);
    if (!clipboard.empty()) info["clipboard"] = clipboard;
    if (!notes.empty()) info["notes"] = notes;
    return info;
}

}  // namespace ferrowyn
