// The service's base URL from the environment or the build, handed to the page as a script line.
#include "window/service_address.h"

#include <nlohmann/json.hpp>

namespace ferrowyn {

std::string service_base_url(const EnvironmentLookup& environment, std::string_view built_in) {
    const std::optional<std::string> chosen = environment("FERROWYN_SERVER_URL");
    if (!chosen) return std::string(built_in);
    const bool web = chosen->rfind("http://", 0) == 0 || chosen->rfind("https://", 0) == 0;
    return web ? *chosen : std::string(built_in);
}

std::string service_url_script(std::string_view service_base_url) {
    // JSON text is a valid script string literal.
    const std::string literal = nlohmann::json(std::string(service_base_url)).dump();
    return "window.__FERROWYN_SERVICE_URL__ = " + literal + ";\n";
}

}  // namespace ferrowyn
