// The answer table of the sign-in callback. The nonce comparison takes the same time wherever
// the first difference lies, so a local process cannot learn the nonce byte by byte.
#include "signin/callback_answer.h"

#include "common/text_util.h"

namespace ferrowyn {
namespace {

bool same_bytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

struct Row {
    const char* status;
    const char* body;
};

Row row_for(CallbackAnswer answer) {
    switch (answer) {
        case CallbackAnswer::Preflight:
            return {"204 No Content", ""};
        case CallbackAnswer::Success:
            return {"200 OK", R"({"success":true})"};
        case CallbackAnswer::MalformedJson:
            return {"400 Bad Request", R"({"error":"Malformed JSON"})"};
        case CallbackAnswer::MissingToken:
            return {"400 Bad Request", R"({"error":"Missing session token"})"};
        case CallbackAnswer::InvalidState:
            return {"403 Forbidden", R"({"error":"Invalid state nonce"})"};
        case CallbackAnswer::NotFound:
            return {"404 Not Found", R"({"error":"Not found"})"};
    }
    return {"404 Not Found", R"({"error":"Not found"})"};
}

}  // namespace

CallbackDecision decide_callback(const HttpRequest& request, std::string_view expected_state) {
    if (request.method == "OPTIONS") return {CallbackAnswer::Preflight, nullptr};
    if (request.method != "POST" || !request.path.starts_with("/callback")) {
        return {CallbackAnswer::NotFound, nullptr};
    }
    auto body = nlohmann::ordered_json::parse(request.body, nullptr, false);
    if (body.is_discarded()) return {CallbackAnswer::MalformedJson, nullptr};
    const auto member = [&body](const char* name) -> const nlohmann::ordered_json* {
        if (!body.is_object()) return nullptr;
        const auto found = body.find(name);
        return found == body.end() ? nullptr : &*found;
    };
    const auto* state = member("state");
    if (!state || !state->is_string() ||
        !same_bytes(state->get_ref<const std::string&>(), expected_state)) {
        return {CallbackAnswer::InvalidState, nullptr};
    }
    // A page that speaks the code exchange posts a one-time `code`; an older one the tokens.
    const auto non_empty_text = [&member](const char* name) {
        const auto* value = member(name);
        return value && value->is_string() && !value->get_ref<const std::string&>().empty();
    };
    if (!non_empty_text("access_token") && !non_empty_text("code")) {
        return {CallbackAnswer::MissingToken, nullptr};
    }
    return {CallbackAnswer::Success, std::move(body)};
}

std::string render_callback_answer(CallbackAnswer answer, std::string_view allowed_origin) {
    const Row row = row_for(answer);
    std::string out = "HTTP/1.1 ";
    out += row.status;
    out += "\r\nAccess-Control-Allow-Origin: ";
    out += allowed_origin;
    out +=
        "\r\nAccess-Control-Allow-Methods: POST, OPTIONS\r\n"
        "Access-Control-Allow-Headers: Content-Type\r\n"
        "Access-Control-Allow-Private-Network: true\r\n"
        "Vary: Origin\r\n"
        "Connection: close\r\n";
    if (answer == CallbackAnswer::Preflight) return out + "\r\n";
    const std::string_view body = row.body;
    out += "Content-Type: application/json\r\nContent-Length: ";
    out += std::to_string(body.size());
    out += "\r\n\r\n";
    out += body;
    return out;
}

std::string choose_allowed_origin(std::string_view requested, std::string_view fallback) {
    if (requested.starts_with("https://") || requested.starts_with("http://localhost") ||
        requested.starts_with("http://127.0.0.1")) {
        return std::string(requested);
    }
    return std::string(fallback);
}

std::string origin_of(std::string_view url) {
    const std::size_t scheme_end = url.find("://");
    if (scheme_end == std::string_view::npos) return std::string(url);
    const std::size_t path = url.find_first_of("/?#", scheme_end + 3);
    return std::string(url.substr(0, path));
}

bool acceptable_state_nonce(std::string_view state) {
    return trim_white_space(state).size() >= 16;
}

}  // namespace ferrowyn
