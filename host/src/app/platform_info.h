// The PlatformInfo record that tells the page about the host it runs in.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace ferrowyn {

// {os, arch, sessionType, sourceTag, hotkeyLabel, isGnomeWayland} in that member order, then
// `clipboard` (how the host reaches it, for the settings screen's OS line) unless `clipboard` is
// empty, then `notes` (lines for the settings screen) only when there are any. Reads the
// environment anew on every call; a missing or non-UTF-8 XDG_SESSION_TYPE gives "unknown".
nlohmann::ordered_json platform_info(const EnvironmentLookup& environment,
                                     const std::vector<std::string>& notes = {},
                                     const std::string& clipboard = {});

}  // namespace ferrowyn
