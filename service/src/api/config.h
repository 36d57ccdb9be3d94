// Settings of the HTTP API, each with its default; filled from the command line.
#pragma once

#include "api/signin_throttle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

struct ApiConfig {
    int passwordIterations = 210000;
    int vaultIterations = 600000;
    std::int64_t accessTtlSeconds = 3600;
    std::int64_t refreshTtlSeconds = std::int64_t{30} * 24 * 3600;
    std::vector<std::string> corsOrigins = {"ferrowyn://app", "http://localhost:1420",
                                            "http://127.0.0.1:1420"};
    bool confirmEmail = false;
    bool testHooks = false;
    // Base address handed out for the realtime socket; empty means "the address we listen on".
    std::string publicUrl;
    // The realtime socket's public client key; it identifies the app, it is not a secret.
    std::string anonKey = "ferrowyn-local-anon-key";
    ThrottleSettings signInThrottle;
};

}  // namespace fw
