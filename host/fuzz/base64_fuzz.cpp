// The strict base64 decoder accepts exactly the canonical encodings: whatever it decodes must
// encode back to the same text, and every encoding must decode.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "common/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ferrowyn;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto decoded = base64_decode(text);
    if (decoded && base64_encode(decoded.value()) != text) std::abort();
    const std::vector<std::uint8_t> raw(data, data + size);
    const auto round = base64_decode(base64_encode(raw));
    if (!round || round.value() != raw) std::abort();
    return 0;
}
