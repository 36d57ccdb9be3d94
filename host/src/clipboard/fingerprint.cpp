// SHA-256 through OpenSSL's one-shot digest.
#include "clipboard/fingerprint.h"

#include <openssl/sha.h>

#include <array>

#include "common/text_util.h"

namespace ferrowyn {

std::string fingerprint_bytes(std::span<const std::uint8_t> bytes) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(bytes.data(), bytes.size(), digest.data());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const unsigned char b : digest) {
        hex.push_back(kHex[b >> 4]);
        hex.push_back(kHex[b & 0x0F]);
    }
    return hex;
}

std::string fingerprint_bytes(std::string_view bytes) {
    return fingerprint_bytes(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string fingerprint_text(std::string_view text) {
    const std::string folded = fold_crlf(text);
    return fingerprint_bytes(trim_white_space(folded));
}

}  // namespace ferrowyn
