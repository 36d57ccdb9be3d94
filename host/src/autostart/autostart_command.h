// The two bridge commands behind the settings screen's start-at-login switch.
#pragma once

#include <filesystem>
#include <functional>

#include "bridge/command_registry.h"
#include "platform/environment.h"

namespace ferrowyn {

inline constexpr const char* kGetLaunchAtLoginCommand = "get_launch_at_login";
inline constexpr const char* kSetLaunchAtLoginCommand = "set_launch_at_login";

// Answers the path of the program that the entry starts.
using ExecutableLookup = std::function<std::filesystem::path()>;

// This process's own executable, read from /proc/self/exe; the bare name "ferrowyn-desktop"
// (found on PATH at login) when that cannot be read.
std::filesystem::path running_executable();

// Registers "get_launch_at_login" (no arguments; answers whether the autostart entry exists and is
// switched on, false when its folder cannot be found) and "set_launch_at_login" (`enabled`:
// boolean; writes or removes the entry and answers null, or the error
// "Failed to change launch at login: " followed by the description).
void register_autostart_commands(CommandRegistry& registry, EnvironmentLookup environment,
                                 ExecutableLookup executable = running_executable);

}  // namespace ferrowyn
