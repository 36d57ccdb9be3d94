// Reading request bodies: JSON objects with typed fields, and URL paths and queries.
#pragma once

#include "api/http_types.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace fw {

struct ApiError {
    int status = 400;
    std::string message;
};

template <typename T>
using Outcome = std::variant<T, ApiError>;

// Parses text that must be one JSON object; nesting deeper than 64 levels is refused (400) so
// that hostile bodies cannot exhaust the stack when the value is later copied or written out.
Outcome<nlohmann::json> parseObject(std::string_view body);
// The same for a request body, which must also be labelled application/json (415 otherwise).
Outcome<nlohmann::json> parseJsonBody(const Request& request);
// True for "application/json", in any case and with or without parameters such as a charset.
bool isJsonContentType(std::string_view contentType);

// Whether a text field may hold NUL characters. Only a clip's content and a password do: the
// content is kept exactly as copied, a password is only ever hashed; anywhere else a NUL would
// end the text early on PostgreSQL.
enum class Nul { Refuse, Keep };

// Typed access to the members of a JSON object; records the first type error it meets.
class FieldReader {
  public:
    explicit FieldReader(const nlohmann::json& object) : object_(object) {}

    bool has(const char* key) const { return object_.contains(key); }
    // Absent → nullopt. Wrong type, too long or a refused NUL → error.
    std::optional<std::string> text(const char* key, std::size_t maxBytes, Nul nul = Nul::Refuse);
    // Absent → nullopt; null → optional holding nullopt.
    std::optional<std::optional<std::string>> nullableText(const char* key, std::size_t maxBytes);
    std::optional<bool> boolean(const char* key);
    // Absent or null → nullopt; must be an object otherwise.
    std::optional<nlohmann::json> object(const char* key);
    void fail(std::string message);

    const std::optional<ApiError>& error() const { return error_; }

  private:
    const nlohmann::json& object_;
    std::optional<ApiError> error_;
};

struct Target {
    std::string path;
    std::map<std::string, std::string> query;  // decoded; the first of repeated names wins
};
Target splitTarget(std::string_view target);
std::string percentDecode(std::string_view text);

}  // namespace fw
