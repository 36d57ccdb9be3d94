// The service address: the environment's choice over the built-in one, and the page's script line.
#include "window/service_address.h"

#include <gtest/gtest.h>

#include <map>

namespace ferrowyn {
namespace {

EnvironmentLookup environment_with(const std::map<std::string, std::string>& values) {
    return [values](const std::string& name) -> std::optional<std::string> {
        const auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

TEST(ServiceAddress, EnvironmentNamesAnotherServiceOnlyWithAWebAddress) {
    const struct {
        const char* value;
        const char* chosen;
    } cases[] = {
        {"http://127.0.0.1:43121", "http://127.0.0.1:43121"},
        {"https://sync.example.test", "https://sync.example.test"},
        {"", "https://built.in"},
        {"sync.example.test", "https://built.in"},
        {"javascript:alert(1)", "https://built.in"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(service_base_url(environment_with({{"FERROWYN_SERVER_URL", c.value}}),
                                   "https://built.in"),
                  c.chosen)
            << c.value;
    }
    EXPECT_EQ(service_base_url(environment_with({}), "https://built.in"), "https://built.in");
}

TEST(ServiceAddress, ScriptLineHoldsTheAddressAsOneStringLiteral) {
    EXPECT_EQ(service_url_script("http://127.0.0.1:3000"),
              "window.__FERROWYN_SERVICE_URL__ = \"http://127.0.0.1:3000\";\n");
    EXPECT_EQ(service_url_script("https://x.test/\";alert(1)//"),
              "window.__FERROWYN_SERVICE_URL__ = \"https://x.test/\\\";alert(1)//\";\n");
}

}  // namespace
}  // namespace ferrowyn
