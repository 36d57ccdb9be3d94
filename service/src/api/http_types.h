// Plain request and response records between the network layer and the route handlers.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fw {

struct Request {
    std::string method;
    std::string target;                          // path and query, as sent
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    // Who is asking, for per-address limits: the peer's IP, an IPv6 peer reduced to its /64.
    std::string clientAddress;

    std::optional<std::string> header(const std::string& lowerName) const {
        const auto found = headers.find(lowerName);
        if (found == headers.end()) return std::nullopt;
        return found->second;
    }
};

struct Response {
    int status = 200;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

Response jsonResponse(int status, const nlohmann::ordered_json& body);
// {"error": message}
Response errorResponse(int status, std::string_view message);

}  // namespace fw
