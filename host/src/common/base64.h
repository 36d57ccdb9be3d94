// Standard base64 (RFC 4648 alphabet with "+" and "/", "=" padding), strict when decoding.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace ferrowyn {

std::string base64_encode(std::span<const std::uint8_t> bytes);

// Decodes `text`, which must be padded to a multiple of four characters and hold nothing but the
// alphabet (no white space, no line breaks, unused bits of the last symbol zero). Answers the
// bytes, or an error naming the first offending offset.
Result<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace ferrowyn
