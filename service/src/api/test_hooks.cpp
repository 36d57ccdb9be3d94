// Lets the client's tests make the service fail on purpose and see how often it was asked.
#include "api/test_hooks.h"

#include "api/json_input.h"

namespace fw {

std::optional<Response> TestHooks::intercept(const std::string& method, const std::string& path) {
    const std::lock_guard lock(mutex_);
    ++counts_[path];
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (it->method == method && it->path == path) {
            const int status = it->status;
            if (--it->remaining <= 0) faults_.erase(it);
            return errorResponse(status, "Injected fault (" + std::to_string(status) + ")");
        }
    }
    return std::nullopt;
}

std::optional<Response> TestHooks::handle(const Request& request, const std::string& path,
                                          const std::map<std::string, std::string>& query) {
    if (path == "/__test/reset" && request.method == "POST") {
        const std::lock_guard lock(mutex_);
        faults_.clear();
        counts_.clear();
        return jsonResponse(200, {{"success", true}});
    }
    if (path == "/__test/requests" && request.method == "GET") {
        const auto wanted = query.find("path");
        if (wanted == query.end()) return errorResponse(400, "Query parameter 'path' is required");
        const std::lock_guard lock(mutex_);
        const auto count = counts_.find(wanted->second);
        return jsonResponse(200, {{"count", count == counts_.end() ? 0 : count->second}});
    }
    if (path == "/__test/fault" && request.method == "POST") {
        const auto parsed = parseJsonBody(request);
        if (const auto* error = std::get_if<ApiError>(&parsed)) {
            return errorResponse(error->status, error->message);
        }
        const auto& body = std::get<nlohmann::json>(parsed);
        FieldReader fields(body);
        const auto method = fields.text("method", 16);
        const auto faultPath = fields.text("path", 512);
        const auto status = body.value("status", nlohmann::json(503));
        const auto count = body.value("count", nlohmann::json(1));
        if (fields.error() || !method || !faultPath || !status.is_number_integer() ||
            !count.is_number_integer() || status.get<int>() < 400 || status.get<int>() > 599 ||
            count.get<int>() < 1) {
            return errorResponse(400, "Expected method, path, status (400-599) and count (>= 1)");
        }
        const std::lock_guard lock(mutex_);
        faults_.push_back(Fault{*method, *faultPath, status.get<int>(), count.get<int>()});
        return jsonResponse(200, {{"success", true}});
    }
    return std::nullopt;
}

}  // namespace fw
