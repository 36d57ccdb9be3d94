// The process environment through getenv, the same on every platform.
#include "platform/environment.h"

#include <cstdlib>

namespace ferrowyn {

EnvironmentLookup system_environment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

}  // namespace ferrowyn
