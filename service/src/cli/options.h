// Command-line settings of ferrowyn-service and its admin sub-commands.
#pragma once

#include "api/config.h"
#include "net/server.h"
#include "store/store.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace fw {

struct Options {
    std::string listenAddress = "127.0.0.1";
    unsigned short listenPort = 3000;
    std::string dataDir;  // empty → $XDG_DATA_HOME/ferrowyn-service
    bool memory = false;
    std::string databaseUrl;  // postgresql://user@host:port/db; empty → SQLite in dataDir
    std::string databasePasswordFile;  // read at start; else $FERROWYN_DATABASE_PASSWORD
    ApiConfig api;
    ServerLimits limits;
    std::vector<std::string> command;  // admin sub-command and its arguments, empty to serve
};

// The parsed options, or an error text for the usage message.
std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args);

// The database file for these options (":memory:" with --memory).
std::string databasePath(const Options& options);

// Where the store keeps its data: the SQLite file of databasePath(), or the --database URL with
// the password from --database-password-file or the environment. A password file that cannot be
// read, or that its group or others may read, answers an error text.
std::variant<DatabaseSettings, std::string> databaseSettings(const Options& options);

extern const char* const kUsage;

}  // namespace fw
