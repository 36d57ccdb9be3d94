// The parser itself refuses conflicting Content-Length values and a chunked body with a length;
// these are the cases it reads one way while another reader may read them another.
#include "net/header_rules.h"

#include "util/text.h"

#include <array>

namespace fw {

namespace http = boost::beast::http;

std::optional<std::string> headerProblem(const http::fields& header) {
    constexpr std::array<std::pair<http::field, const char*>, 5> singletons = {{
        {http::field::authorization, "Authorization"},
        {http::field::content_type, "Content-Type"},
        {http::field::host, "Host"},
        {http::field::origin, "Origin"},
        {http::field::transfer_encoding, "Transfer-Encoding"},
    }};
    for (const auto& [field, name] : singletons) {
        if (header.count(field) > 1) return std::string("Duplicate ") + name + " header";
    }
    // Any other coding, or a list, would need decoding this service does not offer; reading the
    // body by its length instead would leave the rest to run as a request of its own.
    if (const auto coding = header.find(http::field::transfer_encoding); coding != header.end()) {
        const std::string_view value(coding->value().data(), coding->value().size());
        if (lowerAscii(trimmed(value)) != "chunked") return "Unsupported Transfer-Encoding";
    }
    return std::nullopt;
}

}  // namespace fw
