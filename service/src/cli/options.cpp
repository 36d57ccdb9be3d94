// Flag parsing; every flag has a default so the service runs with none.
#include "cli/options.h"

#include "cli/config_file.h"
#include "cli/limit_options.h"
#include "cli/password_file.h"
#include "db/postgres.h"
#include "util/text.h"

#include <cstdlib>
#include <filesystem>

namespace fw {

const char* const kUsage =
    "usage: ferrowyn-service [options] [command]\n"
    "options:\n"
    "  --config FILE               read options from FILE, one \"name = value\" a line; later\n"
    "                              options win\n"
    "  --listen HOST:PORT          address to serve on (default 127.0.0.1:3000; port 0 picks one)\n"
    "  --data DIR                  data folder (default $XDG_DATA_HOME/ferrowyn-service)\n"
    "  --memory                    keep everything in memory\n"
    "  --database URL              keep everything in PostgreSQL instead of the data folder:\n"
    "                              postgresql://USER@HOST:PORT/DBNAME, without a password;\n"
    "                              several instances may share one database\n"
    "  --database-password-file FILE  the database password (first line of FILE); without it\n"
    "                              $FERROWYN_DATABASE_PASSWORD, then libpq's PGPASSFILE/~/.pgpass\n"
    "  --password-iterations N     PBKDF2 iterations for new password hashes (default 210000)\n"
    "  --vault-iterations N        PBKDF2 iterations for new vault keys (default 600000)\n"
    "  --access-ttl SECONDS        access-token lifetime (default 3600)\n"
    "  --refresh-ttl SECONDS       refresh-token lifetime (default 2592000)\n"
    "  --cors-origins A,B          origins allowed to call the API from a page\n"
    "  --confirm-email             new accounts must be confirmed before signing in\n"
    "  --public-url URL            base address handed out for the realtime socket\n"
    "  --anon-key KEY              public key of the realtime socket\n"
    "  --max-body-bytes N          largest request body (default 8388608)\n"
    "  --read-timeout SECONDS      time to receive a request (default 15)\n"
    "  --idle-timeout SECONDS      idle keep-alive time (default 60)\n"
    "  --max-connections N         simultaneous connections (default 256); when all are taken,\n"
    "                              the longest idle, then unfinished ones make room\n"
    "  --header-timeout SECONDS    time to send a request line and headers (default 5)\n"
    "  --join-timeout SECONDS      time for a realtime socket to join a channel (default 10)\n"
    "  --close-timeout SECONDS     how long closing a realtime socket may take (default 5)\n"
    "  --max-frame-bytes N         largest incoming realtime frame (default 65536)\n"
    "  --max-socket-queue-bytes N  realtime frames waiting for one socket (default 33554432)\n"
    "  --max-queued-bytes N        realtime frames waiting for all sockets (default 268435456)\n"
    "  --hash-threads N            threads for password hashing (default 2)\n"
    "  --max-queued-hashes N       sign-ins waiting for them before 503 (default 32)\n"
    "  --signin-failures-per-account N  failed sign-ins before back-off (default 5; 0: off)\n"
    "  --signin-failures-per-address N  the same per client address (default 20; 0: off)\n"
    "  --signin-max-backoff SECONDS     longest back-off (default 900)\n"
    "  --test-hooks                enable the /__test/ fault and counter paths (tests only)\n"
    "commands (secrets are read from standard input):\n"
    "  user add EMAIL              password on stdin\n"
    "  user password EMAIL         new password on stdin\n"
    "  user confirm EMAIL\n"
    "  vault enable EMAIL          passphrase on stdin\n"
    "  collection add EMAIL NAME [COLOR]\n"
    "  clip add EMAIL              clip JSON on stdin\n";

namespace {

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const auto item = trimmed(std::string_view(text).substr(start, comma - start));
        if (!item.empty()) items.emplace_back(item);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

}  // namespace

std::variant<Options, std::string> parseOptions(const std::vector<std::string>& given) {
    std::vector<std::string> args = given;  // --config splices its file's options in
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag.rfind("--", 0) != 0) {
            options.command.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        if (flag == "--memory") {
            options.memory = true;
            continue;
        }
        if (flag == "--confirm-email") {
            options.api.confirmEmail = true;
            continue;
        }
        if (flag == "--test-hooks") {
            options.api.testHooks = true;
            continue;
        }
        if (i + 1 >= args.size()) return flag + " needs a value";
        const std::string& value = args[++i];
        if (flag == "--config") {
            auto fromFile = readConfigFile(value);
            if (const auto* error = std::get_if<std::string>(&fromFile)) return *error;
            const auto& fileArgs = std::get<std::vector<std::string>>(fromFile);
            args.insert(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, fileArgs.begin(),
                        fileArgs.end());
            continue;
        }
        const auto number = [&](long long min, long long max) -> std::optional<long long> {
            return parseInteger(value, min, max);
        };
        if (flag == "--listen") {
            const auto colon = value.rfind(':');
            const auto port =
                colon == std::string::npos
                    ? std::nullopt
                    : parseInteger(std::string_view(value).substr(colon + 1), 0, 65535);
            if (!port || colon == 0) return "--listen expects HOST:PORT";
            options.listenAddress = value.substr(0, colon);
            options.listenPort = static_cast<unsigned short>(*port);
        } else if (flag == "--data") {
            options.dataDir = value;
        } else if (flag == "--database") {
            if (!db::isPostgresUrl(value)) return "--database expects a postgresql:// URL";
            if (const auto problem = db::postgresUrlProblem(value)) return *problem;
            options.databaseUrl = value;
        } else if (flag == "--database-password-file") {
            options.databasePasswordFile = value;
        } else if (flag == "--password-iterations" || flag == "--vault-iterations") {
            const auto n = number(1, 10'000'000);
            if (!n) return flag + " expects a number from 1 to 10000000";
            (flag == "--password-iterations" ? options.api.passwordIterations
                                             : options.api.vaultIterations) = static_cast<int>(*n);
        } else if (flag == "--access-ttl" || flag == "--refresh-ttl") {
            const auto n = number(1, 10LL * 365 * 24 * 3600);
            if (!n) return flag + " expects a number of seconds";
            (flag == "--access-ttl" ? options.api.accessTtlSeconds
                                    : options.api.refreshTtlSeconds) = *n;
        } else if (flag == "--cors-origins") {
            options.api.corsOrigins = splitList(value);
        } else if (flag == "--public-url") {
            options.api.publicUrl = value;
        } else if (flag == "--anon-key") {
            options.api.anonKey = value;
        } else if (flag == "--max-body-bytes") {
            const auto n = number(1024, 1LL << 30);
            if (!n) return "--max-body-bytes expects a number from 1024";
            options.limits.maxBodyBytes = static_cast<std::size_t>(*n);
        } else if (flag == "--read-timeout" || flag == "--idle-timeout") {
            const auto n = number(1, 3600);
            if (!n) return flag + " expects seconds from 1 to 3600";
            (flag == "--read-timeout" ? options.limits.readTimeout : options.limits.idleTimeout) =
                std::chrono::seconds(*n);
        } else if (flag == "--max-connections") {
            const auto n = number(1, 100000);
            if (!n) return "--max-connections expects a number from 1";
            options.limits.maxConnections = static_cast<int>(*n);
        } else if (auto limit =
                       applyLimitFlag(flag, value, options.limits, options.api.signInThrottle)) {
            if (!limit->empty()) return *limit;
        } else {
            return "unknown option " + flag;
        }
    }
    if (options.memory && !options.databaseUrl.empty()) {
        return "--memory and --database exclude each other";
    }
    return options;
}

std::variant<DatabaseSettings, std::string> databaseSettings(const Options& options) {
    if (options.databaseUrl.empty()) return DatabaseSettings{databasePath(options), {}};
    DatabaseSettings settings{options.databaseUrl, {}};
    if (!options.databasePasswordFile.empty()) {
        auto password = readPasswordFile(options.databasePasswordFile);
        if (const auto* error = std::get_if<PasswordFileError>(&password)) return error->message;
        settings.password = std::move(std::get<std::string>(password));
    } else if (const char* password = std::getenv("FERROWYN_DATABASE_PASSWORD")) {
        settings.password = password;
    }
    return settings;
}

std::string databasePath(const Options& options) {
    if (options.memory) return ":memory:";
    std::filesystem::path dir = options.dataDir;
    if (dir.empty()) {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        const std::filesystem::path base = dataHome && *dataHome ? std::filesystem::path(dataHome)
                                           : home ? std::filesystem::path(home) / ".local/share"
                                                  : std::filesystem::path(".");
        dir = base / "ferrowyn-service";
    }
    return (dir / "ferrowyn-service.sqlite3").string();
}

}  // namespace fw
