// Parsing the command line strictly: the host has no other options.
#include "app/command_line.h"

namespace ferrowyn {

Result<LaunchAction> parse_command_line(std::span<const std::string_view> arguments) {
    LaunchAction action = LaunchAction::Run;
    for (const std::string_view argument : arguments) {
        if (argument == "--help") return LaunchAction::Help;
        if (argument == "--toggle-picker") {
            action = LaunchAction::TogglePicker;
            continue;
        }
        return Error{"unknown option \"" + std::string(argument) +
                     "\"; ferrowyn-desktop --help lists the options"};
    }
    return action;
}

std::string help_text() {
    return "Usage: ferrowyn-desktop [--toggle-picker]\n"
           "Clipboard history with cloud sync behind a tray icon. One instance runs per data\n"
           "folder: starting it again shows the running instance's picker and exits.\n"
           "\n"
           "  --toggle-picker  show or hide the running instance's picker as Ctrl+Shift+V does,\n"
           "                   then exit (starts the app when none runs); bind a key to it in\n"
           "                   your desktop's keyboard settings where the app cannot bind one\n"
           "  --help           print this help and exit\n";
}

}  // namespace ferrowyn
