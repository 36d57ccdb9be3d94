// The same patterns and limits as the desktop's colour recogniser (analysis/src/insights), less
// the bare six-digit hex it also recognises in clips: a style cannot draw that.
#include "api/collection_color.h"

#include "util/text.h"

#include <regex>

namespace fw {

const char* const kCollectionColorRule =
    "Field 'color' must be a colour such as #2563eb, rgb(37, 99, 235) or hsl(221, 83%, 53%)";

namespace {

constexpr std::size_t kMaxLength = 48;

const std::regex& hexForm() {
    static const std::regex form("^#(?:[0-9a-f]{3}|[0-9a-f]{4}|[0-9a-f]{6}|[0-9a-f]{8})$",
                                 std::regex::ECMAScript | std::regex::icase);
    return form;
}

const std::regex& rgbForm() {
    static const std::regex form(
        R"(^rgba?\(\s*(\d{1,3})\s*[,\s]\s*(\d{1,3})\s*[,\s]\s*(\d{1,3})(?:\s*[,/]\s*([0-9.]+%?))?\s*\)$)",
        std::regex::ECMAScript | std::regex::icase);
    return form;
}

const std::regex& hslForm() {
    static const std::regex form(
        R"(^hsla?\(\s*(-?\d+(?:\.\d+)?)\s*(?:deg)?\s*[,\s]\s*(\d+(?:\.\d+)?)%\s*[,\s]\s*(\d+(?:\.\d+)?)%(?:\s*[,/]\s*([0-9.]+%?))?\s*\)$)",
        std::regex::ECMAScript | std::regex::icase);
    return form;
}

bool atMost(const std::ssub_match& part, double limit) {
    return std::stod(part.str()) <= limit;
}

}  // namespace

std::optional<std::string> collectionColor(std::string_view text) {
    const std::string value(trimmed(text));
    if (value.empty() || value.size() > kMaxLength) return std::nullopt;
    std::smatch parts;
    if (std::regex_match(value, hexForm())) return value;
    if (std::regex_match(value, parts, rgbForm())) {
        if (atMost(parts[1], 255) && atMost(parts[2], 255) && atMost(parts[3], 255)) return value;
        return std::nullopt;
    }
    if (std::regex_match(value, parts, hslForm())) {
        if (atMost(parts[2], 100) && atMost(parts[3], 100)) return value;
    }
    return std::nullopt;
}

}  // namespace fw
