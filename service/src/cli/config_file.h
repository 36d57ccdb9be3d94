// The settings file read by --config: the command-line options as "name = value" lines.
#pragma once

#include <istream>
#include <string>
#include <variant>
#include <vector>

namespace fw {

// Turns the lines of a settings file into command-line arguments, in file order: "name = value"
// becomes "--name" "value", a bare "name" becomes "--name"; blank lines and lines starting with
// "#" are skipped. Each line is checked as an option on its own, so a bad name or value, a value
// given to a switch, a nested "config" or a line that is no option answers an error text naming
// `source` and the line number.
std::variant<std::vector<std::string>, std::string> configFileArguments(std::istream& text,
                                                                        const std::string& source);

// The same for a file on disk; a file that cannot be read answers an error text.
std::variant<std::vector<std::string>, std::string> readConfigFile(const std::string& path);

}  // namespace fw
