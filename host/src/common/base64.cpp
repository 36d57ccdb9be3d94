// Base64 with a decoder that rejects every non-canonical form instead of guessing.
#include "common/base64.h"

#include <array>

namespace ferrowyn {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> make_reverse() {
    std::array<int, 256> reverse{};
    reverse.fill(-1);
    for (int i = 0; i < 64; ++i) reverse[static_cast<unsigned char>(kAlphabet[i])] = i;
    return reverse;
}
constexpr std::array<int, 256> kReverse = make_reverse();

Error invalid_symbol(std::string_view text, std::size_t offset) {
    return {"Invalid symbol " + std::to_string(static_cast<unsigned char>(text[offset])) +
            ", offset " + std::to_string(offset) + "."};
}

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(kAlphabet[(n >> 6) & 63]);
        out.push_back(kAlphabet[n & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        const std::uint32_t n = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

Result<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
    if (text.size() % 4 != 0) return Error{"Invalid input length."};
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t q = 0; q < text.size(); q += 4) {
        const bool last = q + 4 == text.size();
        std::size_t padding = 0;
        if (last) {
            if (text[q + 3] == '=') padding = text[q + 2] == '=' ? 2 : 1;
        }
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t at = q + k;
            if (k >= 4 - padding) {
                n <<= 6;
                continue;
            }
            const int value = kReverse[static_cast<unsigned char>(text[at])];
            if (value < 0) {
                return text[at] == '='
                           ? Error{"Invalid padding at offset " + std::to_string(at) + "."}
                           : invalid_symbol(text, at);
            }
            n = (n << 6) | static_cast<std::uint32_t>(value);
        }
        // The bits a padded quantum does not use must be zero, or two texts would decode alike.
        if ((padding == 1 && (n & 0xFF) != 0) || (padding == 2 && (n & 0xFFFF) != 0)) {
            return Error{"Invalid last symbol " +
                         std::to_string(static_cast<unsigned char>(text[q + 3 - padding])) +
                         ", offset " + std::to_string(q + 3 - padding) + "."};
        }
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (padding < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (padding < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

}  // namespace ferrowyn
