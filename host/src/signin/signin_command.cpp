// Adapts the listener's result to the bridge's command result.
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

}  // namespace ferrowyn
