// The session record every sign-in answers with (email sign-in, refresh, the desktop's code
// exchange): tokens, expiry and the user, in the API's snake_case.
#pragma once

#include "api/config.h"
#include "store/accounts.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace fw {

nlohmann::ordered_json sessionJson(const IssuedTokens& tokens, const User& user,
                                   std::int64_t nowSeconds);
TokenLifetimes tokenLifetimes(const ApiConfig& config);

}  // namespace fw
