// Reading the database password from a file, with the permission rule libpq applies to .pgpass.
#pragma once

#include <string>
#include <variant>

namespace fw {

struct PasswordFileError {
    std::string message;
};

// The first line of the file at `path`, without its line ending. Refused when the file cannot
// be read, is not a regular file, or grants any access to its group or to others: a password
// others can read is no secret, and it is better to stop than to use it.
std::variant<std::string, PasswordFileError> readPasswordFile(const std::string& path);

}  // namespace fw
