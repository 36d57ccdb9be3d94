// Which web service the page talks to, and how the page learns it before its own scripts run.
#pragma once

#include <string>
#include <string_view>

#include "platform/environment.h"

namespace ferrowyn {

// FERROWYN_SERVER_URL when it names an http or https address (tests and self-hosted setups point
// an installed app at their own service with it), else `built_in`.
std::string service_base_url(const EnvironmentLookup& environment, std::string_view built_in);

// One line of script that gives the page the service's base URL as __FERROWYN_SERVICE_URL__.
std::string service_url_script(std::string_view service_base_url);

}  // namespace ferrowyn
