// Which answer a sign-in callback request gets, and the exact bytes of each answer.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "signin/request_reader.h"

namespace ferrowyn {

enum class CallbackAnswer {
    Preflight,
    Success,
    MalformedJson,
    InvalidState,
    MissingToken,
    NotFound
};

struct CallbackDecision {
    CallbackAnswer answer;
    nlohmann::ordered_json session;  // the posted object, member order kept; set on Success only
};

// The first matching row: OPTIONS to any path; POST to a path beginning "/callback" with a JSON
// body whose `state` equals `expected_state` and whose `access_token` or `code` is a non-empty
// string; anything else is not found.
CallbackDecision decide_callback(const HttpRequest& request, std::string_view expected_state);

// The complete response, CORS block included, naming `allowed_origin`.
std::string render_callback_answer(CallbackAnswer answer, std::string_view allowed_origin);

// `requested` when it begins with "https://", "http://localhost" or "http://127.0.0.1";
// otherwise `fallback`.
std::string choose_allowed_origin(std::string_view requested, std::string_view fallback);

// The scheme and authority of `url` ("https://host:port"), without path or query.
std::string origin_of(std::string_view url);

// True when `state`, trimmed of white space, is at least 16 bytes long.
bool acceptable_state_nonce(std::string_view state);

}  // namespace ferrowyn
