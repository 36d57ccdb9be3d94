// The flags for the limits that keep hostile clients from taking the service down.
#pragma once

#include "api/signin_throttle.h"
#include "net/server.h"

#include <optional>
#include <string>

namespace fw {

// Applies `flag` with its value when it is one of the limit flags. nullopt when it is not;
// otherwise an empty text on success or the error for the usage message.
std::optional<std::string> applyLimitFlag(const std::string& flag, const std::string& value,
                                          ServerLimits& limits, ThrottleSettings& throttle);

}  // namespace fw
