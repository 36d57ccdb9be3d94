// Builds, reads, writes and removes the autostart entry with the standard library only.
#include "autostart/autostart_entry.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace ferrowyn {
namespace {

namespace fs = std::filesystem;

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

Result<fs::path> autostart_entry_path(const EnvironmentLookup& environment) {
    fs::path base;
    if (const auto config = environment("XDG_CONFIG_HOME");
        config && fs::path(*config).is_absolute()) {
        base = *config;
    } else if (const auto home = environment("HOME"); home && !home->empty()) {
        base = fs::path(*home) / ".config";
    } else {
        return Error{"neither XDG_CONFIG_HOME nor HOME is set"};
    }
    return base / "autostart" / "ferrowyn-desktop.desktop";
}

std::string exec_argument(std::string_view path) {
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string argument;
    if (path.find_first_of(reserved) == std::string_view::npos) {
        argument = path;
    } else {
        argument = "\"";
        for (const char c : path) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') argument += '\\';
            argument += c;
        }
        argument += '"';
    }
    // Exec's own field codes start with %, then the escapes of every string value.
    std::string value;
    for (const char c : argument) {
        switch (c) {
            case '%':
                value += "%%";
                break;
            case '\\':
                value += "\\\\";
                break;
            case '\n':
                value += "\\n";
                break;
            case '\t':
                value += "\\t";
                break;
            case '\r':
                value += "\\r";
                break;
            default:
                value += c;
        }
    }
    return value;
}

std::string autostart_entry_text(const fs::path& executable) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Ferrowyn Desktop\n"
           "Comment=Clipboard history with cloud sync and a Secret Vault for credentials\n"
           "Exec=" +
           exec_argument(executable.string()) +
           "\n"
           "Icon=ferrowyn-desktop\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool autostart_entry_enabled(std::string_view text) {
    std::istringstream lines{std::string(text)};
    std::string line;
    bool in_entry_group = false;
    while (std::getline(lines, line)) {
        const auto content = trim(line);
        if (content.empty() || content.front() == '#') continue;
        if (content.front() == '[') {
            in_entry_group = content == "[Desktop Entry]";
            continue;
        }
        if (!in_entry_group) continue;
        const auto equals = content.find('=');
        if (equals == std::string_view::npos) continue;
        const auto key = trim(content.substr(0, equals));
        const auto value = trim(content.substr(equals + 1));
        if (key == "Hidden" && value == "true") return false;
        if (key == "X-GNOME-Autostart-enabled" && value == "false") return false;
    }
    return true;
}

bool autostart_entry_active(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return false;
    std::ifstream file(path);
    if (!file) return false;
    std::ostringstream text;
    text << file.rdbuf();
    return autostart_entry_enabled(text.str());
}

Status write_autostart_entry(const fs::path& path, const std::string& text) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error)
        return Error{"cannot create " + path.parent_path().string() + ": " + error.message()};
    const fs::path temporary = path.string() + ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        if (!file) {
            fs::remove(temporary, error);
            return Error{"cannot write " + temporary.string()};
        }
    }
    fs::rename(temporary, path, error);
    if (error) {
        Error failure{"cannot replace " + path.string() + ": " + error.message()};
        fs::remove(temporary, error);
        return failure;
    }
    return {};
}

Status remove_autostart_entry(const fs::path& path) {
    std::error_code error;
    fs::remove(path, error);
    if (error) return Error{"cannot remove " + path.string() + ": " + error.message()};
    return {};
}

}  // namespace ferrowyn
