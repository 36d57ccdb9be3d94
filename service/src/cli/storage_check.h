// The start-up check that the data folder and the database can be written.
#pragma once

#include <optional>
#include <string>

namespace fw {

// Exit status when the check fails (EX_CANTCREAT of sysexits.h).
constexpr int kExitStorageNotWritable = 73;

// Creates the database's folder when it is missing, then proves that the folder and the
// database file (with its WAL companions) can be written. nullopt when they can; otherwise the
// message for the operator, naming the path and the system's reason. Without this a read-only
// database would start and answer 500 to every sign-in.
std::optional<std::string> checkStorageWritable(const std::string& databasePath);

}  // namespace fw
