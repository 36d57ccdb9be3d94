// The host's two command-line options: --toggle-picker and --help.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/result.h"

namespace ferrowyn {

enum class LaunchAction {
    // Start, or when an instance already runs on this data folder, show its picker and exit.
    Run,
    // Toggle the running instance's picker (as the hotkey does) and exit; start when none runs.
    TogglePicker,
    // Print the help text and exit.
    Help,
};

// `arguments` without the program name. Fails on any argument other than the two options, with
// a sentence naming it.
Result<LaunchAction> parse_command_line(std::span<const std::string_view> arguments);

// What --help prints, ending in a line break.
std::string help_text();

}  // namespace ferrowyn
