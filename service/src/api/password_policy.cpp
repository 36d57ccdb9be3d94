// The list holds the passwords of six or more characters found most often in published leaks;
// it is compared without regard to case, as guessing tools try the variants anyway.
#include "api/password_policy.h"

#include "util/text.h"
#include "util/unicode.h"

#include <algorithm>
#include <array>

namespace fw {
namespace {

constexpr std::size_t kMinCharacters = 6;

constexpr std::array<std::string_view, 100> kCommonPasswords = {
    "000000",    "0987654321", "111111",      "11111111",  "112233",     "121212",    "123123",
    "123321",    "1234567",    "12345678",    "123456789", "1234567890", "123456",    "123456a",
    "123654",    "123abc",     "123qwe",      "12341234",  "1234qwer",   "131313",    "147258",
    "147258369", "159753",     "1q2w3e",      "1q2w3e4r",  "1q2w3e4r5t", "1qaz2wsx",  "456789",
    "555555",    "654321",     "666666",      "696969",    "777777",     "7777777",   "789456",
    "888888",    "987654",     "987654321",   "999999",    "a123456",    "aa123456",  "abc123",
    "abcd1234",  "abcdef",     "access",      "admin123",  "asdfgh",     "asdfghjkl", "ashley",
    "azerty",    "baseball",   "batman",      "changeme",  "charlie",    "cheese",    "computer",
    "dragon",    "football",   "freedom",     "hello123",  "hockey",     "hunter",    "iloveyou",
    "iloveyou1", "internet",   "jennifer",    "killer",    "letmein",    "loveme",    "master",
    "michael",   "monkey",     "mustang",     "p@ssw0rd",  "passw0rd",   "password",  "password!",
    "password1", "password12", "password123", "pokemon",   "princess",   "q1w2e3r4",  "qazwsx",
    "qwe123",    "qweasd",     "qwerty",      "qwerty123", "qwertyuiop", "ranger",    "secret",
    "shadow",    "soccer",     "starwars",    "sunshine",  "superman",   "thomas",    "trustno1",
    "welcome",   "welcome1",
};

}  // namespace

std::optional<std::string> passwordProblem(std::string_view password, const EmailAddress& email) {
    if (characterCount(password) < kMinCharacters) {
        return "Password must be at least 6 characters";
    }
    if (trimmed(password).empty()) return "Password must not be only spaces";
    if (emailKey(trimmed(password)) == email.key) {
        return "Password must not be your email address";
    }
    const std::string lowered = lowerAscii(password);
    if (std::find(kCommonPasswords.begin(), kCommonPasswords.end(), lowered) !=
        kCommonPasswords.end()) {
        return "This password is one of the most common ones; choose one that is harder to guess";
    }
    return std::nullopt;
}

}  // namespace fw
