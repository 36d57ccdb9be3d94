// Reads the settings file line by line and checks each line with the command-line parser.
#include "cli/config_file.h"

#include "cli/options.h"
#include "util/text.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace fw {

std::variant<std::vector<std::string>, std::string> configFileArguments(std::istream& text,
                                                                        const std::string& source) {
    std::vector<std::string> arguments;
    std::string line;
    for (int number = 1; std::getline(text, line); ++number) {
        const auto content = trimmed(line);
        if (content.empty() || content.front() == '#') continue;
        const auto where = source + ":" + std::to_string(number) + ": ";
        const auto equals = content.find('=');
        const auto name = trimmed(content.substr(0, equals));
        if (name.empty() || name.find_first_of(" \t") != std::string_view::npos ||
            name.front() == '-') {
            return where + "expected \"name = value\" or a bare switch name";
        }
        if (name == "config") return where + "a settings file cannot name another one";
        std::vector<std::string> option{"--" + std::string(name)};
        if (equals != std::string_view::npos) {
            option.emplace_back(trimmed(content.substr(equals + 1)));
        }
        const auto parsed = parseOptions(option);
        if (const auto* error = std::get_if<std::string>(&parsed)) return where + *error;
        if (!std::get<Options>(parsed).command.empty())
            return where + "--" + std::string(name) + " takes no value";
        arguments.insert(arguments.end(), option.begin(), option.end());
    }
    if (text.bad()) return source + ": read failed";
    return arguments;
}

std::variant<std::vector<std::string>, std::string> readConfigFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) return "cannot read " + path + ": " + std::strerror(errno);
    return configFileArguments(file, path);
}

}  // namespace fw
