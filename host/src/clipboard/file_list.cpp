// URI lists to paths and back.
#include "clipboard/file_list.h"

#include <cstdint>

namespace ferrowyn {
namespace {

constexpr std::string_view kFileScheme = "file://";

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percent_decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hex_value(text[i + 1]);
        const int low = hex_value(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

// The local path of a file:// URI ("file:///p", "file://localhost/p"); nullopt for any other URI.
std::optional<std::string> local_path(std::string_view uri) {
    if (uri.substr(0, kFileScheme.size()) != kFileScheme) return std::nullopt;
    std::string_view rest = uri.substr(kFileScheme.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return std::nullopt;
    rest = rest.substr(slash);
    if (const std::size_t end = rest.find_first_of("?#"); end != std::string_view::npos) {
        rest = rest.substr(0, end);
    }
    auto path = percent_decoded(rest);
    // A path cannot hold NUL, and a line feed would split the clip into two paths.
    if (!path || path->find_first_of(std::string_view("\0\n", 2)) != std::string::npos) {
        return std::nullopt;
    }
    return path;
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::optional<std::string> paths_of_uris(const std::vector<std::string_view>& lines) {
    std::string paths;
    bool any = false;
    for (const std::string_view line : lines) {
        if (line.empty() || line.front() == '#') continue;
        const auto path = local_path(line);
        if (!path) return std::nullopt;
        if (any) paths.push_back('\n');
        paths += *path;
        any = true;
    }
    if (!any) return std::nullopt;
    return paths;
}

bool unreserved_in_path(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

std::optional<std::string> paths_from_uri_list(std::string_view list) {
    return paths_of_uris(lines_of(list));
}

std::optional<std::string> paths_from_gnome_copied_files(std::string_view offer) {
    auto lines = lines_of(offer);
    if (lines.empty() || (lines.front() != "copy" && lines.front() != "cut")) return std::nullopt;
    lines.erase(lines.begin());
    return paths_of_uris(lines);
}

std::optional<std::vector<std::string>> file_paths_of(
    std::string_view text, const std::function<bool(const std::string&)>& exists) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::vector<std::string> paths;
    for (const std::string_view line : lines_of(text)) {
        if (line.empty() || line.front() != '/' || line.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        std::string path(line);
        if (!exists(path)) return std::nullopt;
        paths.push_back(std::move(path));
    }
    return paths;
}

std::string file_uri(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri(kFileScheme);
    for (const char c : path) {
        if (unreserved_in_path(c)) {
            uri.push_back(c);
            continue;
        }
        const auto byte = static_cast<std::uint8_t>(c);
        uri.push_back('%');
        uri.push_back(kHex[byte >> 4]);
        uri.push_back(kHex[byte & 0x0F]);
    }
    return uri;
}

std::string uri_list_of(const std::vector<std::string>& paths) {
    std::string list;
    for (const std::string& path : paths) list += file_uri(path) + "\r\n";
    return list;
}

std::string gnome_copied_files_of(const std::vector<std::string>& paths) {
    std::string offer = "copy";
    for (const std::string& path : paths) offer += "\n" + file_uri(path);
    return offer;
}

}  // namespace ferrowyn
