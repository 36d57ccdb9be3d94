// The start-at-login commands over the autostart entry.
#include "autostart/autostart_command.h"

#include <system_error>
#include <utility>

#include "autostart/autostart_entry.h"

namespace ferrowyn {
namespace {

CommandError launch_at_login_error(const Error& error) {
    return CommandError{"Failed to change launch at login: " + error.message};
}

}  // namespace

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
            return nlohmann::ordered_json(path.ok() && autostart_entry_active(path.value()));
        });

    registry.add(kSetLaunchAtLoginCommand, {{"enabled", ArgType::Boolean}},
                 [environment = std::move(environment),
                  executable = std::move(executable)](const nlohmann::json& args) -> CommandResult {
                     const auto path = autostart_entry_path(environment);
                     if (!path.ok()) return launch_at_login_error(path.error());
                     const auto& file = path.value();
                     const Status changed =
                         args.at("enabled").get<bool>()
                             ? write_autostart_entry(file, autostart_entry_text(executable()))
                             : remove_autostart_entry(file);
                     if (!changed.ok()) return launch_at_login_error(changed.error());
                     return nlohmann::ordered_json(nullptr);
                 });
}

}  // namespace ferrowyn
