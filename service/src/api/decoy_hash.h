// The hash a sign-in to an unknown address checks the password against, so that it costs what
// a sign-in to a known one costs.
#pragma once

#include "store/accounts.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace fw {

// The iteration count a decoy hash uses: one that stored hashes have, picked in proportion to
// how many accounts have it and fixed for each address by a secret of this process, so that
// neither one attempt nor many tell an unknown address from a known one by their time.
// `fallback` when there are no accounts.
int decoyIterations(const std::vector<IterationShare>& shares, std::string_view emailKey,
                    int fallback);

// A hash no password matches, with decoyIterations' count.
PasswordHash decoyHash(const std::vector<IterationShare>& shares, std::string_view emailKey,
                       int fallback);

}  // namespace fw
