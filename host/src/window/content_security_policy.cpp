// Builds the content-security policy from the web service's address.
#include "window/content_security_policy.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "window/image_urls.h"

namespace ferrowyn {
namespace {

// "https://host:port/path" -> "https://host:port"; answers the text unchanged without a scheme.
std::string origin_of(std::string_view url) {
    const auto scheme_end = url.find("://");
    if (scheme_end == std::string_view::npos) return std::string(url);
    const auto path_start = url.find('/', scheme_end + 3);
    return std::string(url.substr(0, path_start));
}

// The realtime channel runs on the same host: https -> wss, http -> ws.
std::string socket_twin(const std::string& origin) {
    if (origin.rfind("https://", 0) == 0) return "wss://" + origin.substr(8);
    if (origin.rfind("http://", 0) == 0) return "ws://" + origin.substr(7);
    return origin;
}

std::string join_unique(const std::vector<std::string>& sources) {
    std::vector<std::string> seen;
    std::string text;
    for (const std::string& source : sources) {
        if (source.empty() || std::find(seen.begin(), seen.end(), source) != seen.end()) continue;
        seen.push_back(source);
        if (!text.empty()) text += ' ';
        text += source;
    }
    return text;
}

std::string attribute_escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '&') {
            escaped += "&amp;";
        } else if (c == '"') {
            escaped += "&quot;";
        } else if (c == '<') {
            escaped += "&lt;";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace

std::string content_security_policy(std::string_view service_base_url) {
    const std::string service = origin_of(service_base_url);
    const std::vector<std::string> connect = {
        "'self'",
        service,
        service,
        socket_twin(service),
        "https://*.supabase.co",
        "wss://*.supabase.co",
        "http://localhost:3000",
        "http://127.0.0.1:3000",
        "ipc:",
        "http://ipc.localhost",
    };
    return "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
           "img-src 'self' " +
           image_policy_sources() +
           "; font-src 'self' data:; "
           "connect-src " +
           join_unique(connect) + "; frame-src 'none'; object-src 'none'";
}

std::string inject_csp_meta(std::string_view html, std::string_view policy) {
    const std::string meta = "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                             attribute_escaped(policy) + "\">";
    std::string lowered(html);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t head = lowered.find("<head");
    // "<header" is not a head element.
    while (head != std::string::npos && head + 5 < lowered.size() && lowered[head + 5] != '>' &&
           std::isspace(static_cast<unsigned char>(lowered[head + 5])) == 0) {
        head = lowered.find("<head", head + 5);
    }
    const std::size_t head_end = head == std::string::npos ? head : lowered.find('>', head);
    if (head_end == std::string::npos) return meta + std::string(html);
    std::string result(html);
    result.insert(head_end + 1, meta);
    return result;
}

}  // namespace ferrowyn
