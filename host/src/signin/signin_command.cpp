// Adapts the listener's and the launcher's results to the bridge's command results.
#include "signin/signin_command.h"

#include "signin/callback_answer.h"

namespace ferrowyn {

std::string default_service_origin() {
    return origin_of(FW_DEFAULT_SERVER_URL);
}

CommandHandler start_listener_command(const SigninCallbackListener& listener) {
    return [&listener](const nlohmann::json& args) -> CommandResult {
        const auto started = listener.start(args.at("expectedState").get<std::string>(),
                                            args.at("allowedOrigin").get<std::string>());
        if (!started) return CommandError{started.error().message};
        return nlohmann::ordered_json(started.value());
    };
}

CommandHandler stop_listener_command(const SigninCallbackListener& listener) {
    return [&listener](const nlohmann::json& args) -> CommandResult {
        const auto& port = args.at("port");
        if (port.is_number_unsigned() && port.get<std::uint64_t>() <= 65535) {
            listener.stop(static_cast<std::uint16_t>(port.get<std::uint64_t>()));
        }
        return nlohmann::ordered_json(nullptr);
    };
}

CommandHandler open_page_command(const BrowserLauncher& launcher) {
    return [&launcher](const nlohmann::json& args) -> CommandResult {
        const auto opened = launcher.open(args.at("url").get<std::string>());
        if (!opened) return CommandError{"Failed to open the browser: " + opened.error().message};
        return nlohmann::ordered_json(nullptr);
    };
}

}  // namespace ferrowyn
