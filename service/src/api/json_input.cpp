// Body and URL parsing shared by every route.
#include "api/json_input.h"

#include "util/bounded_json.h"
#include "util/text.h"

namespace fw {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Outcome<nlohmann::json> parseObject(std::string_view body) {
    auto parsed = parseBoundedJson(body);
    if (parsed.value.is_discarded()) return ApiError{400, "Malformed JSON"};
    if (parsed.tooDeep) return ApiError{400, "JSON nested too deeply"};
    if (!parsed.value.is_object()) return ApiError{400, "Expected a JSON object"};
    return std::move(parsed.value);
}

bool isJsonContentType(std::string_view contentType) {
    const auto parameters = contentType.find(';');
    return lowerAscii(trimmed(contentType.substr(0, parameters))) == "application/json";
}

Outcome<nlohmann::json> parseJsonBody(const Request& request) {
    // Only JSON needs a preflight from a foreign page; a text/plain "simple request" would not.
    if (!isJsonContentType(request.header("content-type").value_or(""))) {
        return ApiError{415, "Content-Type must be application/json"};
    }
    return parseObject(request.body);
}

std::optional<std::string> FieldReader::text(const char* key, std::size_t maxBytes, Nul nul) {
    const auto found = object_.find(key);
    if (found == object_.end()) return std::nullopt;
    if (!found->is_string()) {
        fail(std::string("Field '") + key + "' must be a string");
        return std::nullopt;
    }
    auto value = found->get<std::string>();
    if (value.size() > maxBytes) {
        fail(std::string("Field '") + key + "' is too long");
        return std::nullopt;
    }
    if (nul == Nul::Refuse && value.find('\0') != std::string::npos) {
        fail(std::string("Field '") + key + "' must not contain NUL characters");
        return std::nullopt;
    }
    return value;
}

std::optional<std::optional<std::string>> FieldReader::nullableText(const char* key,
                                                                    std::size_t maxBytes) {
    const auto found = object_.find(key);
    if (found == object_.end()) return std::nullopt;
    if (found->is_null()) return std::optional<std::string>{};
    auto value = text(key, maxBytes);
    if (!value) return std::nullopt;
    return std::optional<std::string>{std::move(*value)};
}

std::optional<bool> FieldReader::boolean(const char* key) {
    const auto found = object_.find(key);
    if (found == object_.end()) return std::nullopt;
    if (!found->is_boolean()) {
        fail(std::string("Field '") + key + "' must be true or false");
        return std::nullopt;
    }
    return found->get<bool>();
}

std::optional<nlohmann::json> FieldReader::object(const char* key) {
    const auto found = object_.find(key);
    if (found == object_.end() || found->is_null()) return std::nullopt;
    if (!found->is_object()) {
        fail(std::string("Field '") + key + "' must be an object");
        return std::nullopt;
    }
    return *found;
}

void FieldReader::fail(std::string message) {
    if (!error_) error_ = ApiError{400, std::move(message)};
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

Target splitTarget(std::string_view target) {
    Target result;
    const auto question = target.find('?');
    result.path = std::string(target.substr(0, question));
    if (question == std::string_view::npos) return result;
    std::string_view query = target.substr(question + 1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const auto equals = pair.find('=');
        const std::string name = percentDecode(pair.substr(0, equals));
        const std::string value = equals == std::string_view::npos
                                      ? std::string()
                                      : percentDecode(pair.substr(equals + 1));
        if (!name.empty()) result.query.emplace(name, value);
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return result;
}

}  // namespace fw
