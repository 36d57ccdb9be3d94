// Resolves the session storage key once and answers it to the page as Base64.
#include "keystore/storage_key_command.h"

#include <memory>
#include <optional>
#include <utility>

#include "common/base64.h"

namespace ferrowyn {

CommandHandler storage_key_command(StorageKeyResolver resolve) {
    auto cached = std::make_shared<std::optional<StorageKey>>();
    return [resolve = std::move(resolve), cached](const nlohmann::json&) -> CommandResult {
        if (!*cached) {
            auto resolved = resolve();
            if (!resolved) {
                return CommandError{"Failed to load storage key: " + resolved.error().message};
            }
            *cached = std::move(resolved).value();
        }
        nlohmann::ordered_json answer;
        answer["key"] = base64_encode((*cached)->bytes);
        answer["protection"] = protection_name((*cached)->protection);
        return answer;
    };
}

}  // namespace ferrowyn
