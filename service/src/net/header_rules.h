// Request headers whose repetition or form would let two readers of one request (a proxy in
// front and this service) disagree about what it says.
#pragma once

#include <boost/beast/http/fields.hpp>

#include <optional>
#include <string>

namespace fw {

// Why the request must be refused with 400 (and its connection closed, as its framing cannot be
// trusted), or nullopt when its headers are sound: Authorization, Content-Type, Host, Origin or
// Transfer-Encoding given more than once, or a Transfer-Encoding other than "chunked".
std::optional<std::string> headerProblem(const boost::beast::http::fields& header);

}  // namespace fw
