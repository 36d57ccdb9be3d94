// The shape of a host command: JSON arguments in, a JSON result or one error string out.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>

#include "common/result.h"

namespace ferrowyn {

// The error a command answers the page with: a fixed prefix ending in ": " and the lower layer's
// message, or the bridge's own argument errors.
using CommandError = Error;

// A result (JSON null for commands without one) or an error.
using CommandResult = Result<nlohmann::ordered_json>;

// Runs on the UI thread with the already-checked argument object.
using CommandHandler = std::function<CommandResult(const nlohmann::json& args)>;

}  // namespace ferrowyn
