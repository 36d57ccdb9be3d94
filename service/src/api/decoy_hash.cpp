// The pick hashes the address with a random key made at start-up: an outsider cannot foresee
// which count an address gets, and the same address gets the same count every time.
#include "api/decoy_hash.h"

#include "crypto/crypto.h"

#include <charconv>
#include <string>

namespace fw {
namespace {

const std::string& processKey() {
    static const std::string key = toHex(randomBytes(32));
    return key;
}

std::uint64_t addressSlot(std::string_view emailKey) {
    const std::string digest = sha256Hex(processKey() + "\n" + std::string(emailKey));
    std::uint64_t slot = 0;
    std::from_chars(digest.data(), digest.data() + 16, slot, 16);
    return slot;
}

}  // namespace

int decoyIterations(const std::vector<IterationShare>& shares, std::string_view emailKey,
                    int fallback) {
    std::uint64_t total = 0;
    for (const auto& share : shares) total += static_cast<std::uint64_t>(share.accounts);
    if (total == 0) return fallback;
    std::uint64_t slot = addressSlot(emailKey) % total;
    for (const auto& share : shares) {
        const auto accounts = static_cast<std::uint64_t>(share.accounts);
        if (slot < accounts) return share.iterations;
        slot -= accounts;
    }
    return fallback;
}

PasswordHash decoyHash(const std::vector<IterationShare>& shares, std::string_view emailKey,
                       int fallback) {
    return PasswordHash{std::string(64, '0'), std::string(32, '0'),
                        decoyIterations(shares, emailKey, fallback)};
}

}  // namespace fw
