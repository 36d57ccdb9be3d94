// The start-at-login commands over the autostart entry.
#include "autostart/autostart_command.h"

#include <system_error>
#include <utility>

#include "autostart/autostart_entry.h"

namespace ferrowyn {

std::filesystem::path running_executable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || path.empty()) return "ferrowyn-desktop";
    return path;
}

void register_autostart_commands(CommandRegistry& registry, EnvironmentLookup environment,
                                 ExecutableLookup executable) {
    registry.add(
        kGetLaunchAtLoginCommand, {}, [environment](const nlohmann::json&) -> CommandResult {
            const auto path = autostart_entry_path(environment);
            const auto* found = std::get_if<std::filesystem::path>(&path);
            return nlohmann::ordered_json(found != nullptr && autostart_entry_active(*found));
        });

    registry.add(kSetLaunchAtLoginCommand, {{"enabled", ArgType::Boolean}},
                 [environment = std::move(environment),
                  executable = std::move(executable)](const nlohmann::json& args) -> CommandResult {
                     const auto path = autostart_entry_path(environment);
                     if (const auto* error = std::get_if<std::string>(&path)) {
                         return CommandError{"Failed to change launch at login: " + *error};
                     }
                     const auto& file = std::get<std::filesystem::path>(path);
                     const auto failure =
                         args.at("enabled").get<bool>()
                             ? write_autostart_entry(file, autostart_entry_text(executable()))
                             : remove_autostart_entry(file);
                     if (failure)
                         return CommandError{"Failed to change launch at login: " + *failure};
                     return nlohmann::ordered_json(nullptr);
                 });
}

}  // namespace ferrowyn
