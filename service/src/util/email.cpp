// Normalisation and the mixed-script check come from ICU, whose tables follow the Unicode
// version it ships with.
#include "util/email.h"

#include "util/text.h"
#include "util/unicode.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

namespace fw {
namespace {

bool plausible(std::string_view email) {
    const auto at = email.find('@');
    return email.size() >= 3 && email.size() <= 254 && at != std::string_view::npos && at > 0 &&
           at + 1 < email.size() && email.find_first_of(" \t\r\n<>\"") == std::string_view::npos;
}

std::string normalised(const icu::UnicodeString& text,
                       const icu::Normalizer2* (*instance)(UErrorCode&)) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = instance(status);
    if (U_FAILURE(status)) throw std::runtime_error("Unicode normalisation is unavailable");
    const icu::UnicodeString result = normalizer->normalize(text, status);
    if (U_FAILURE(status)) throw std::runtime_error("Unicode normalisation failed");
    std::string out;
    return result.toUTF8String(out);
}

const icu::Normalizer2* nfkcCasefold(UErrorCode& status) {
    return icu::Normalizer2::getNFKCCasefoldInstance(status);
}

const icu::Normalizer2* nfc(UErrorCode& status) {
    return icu::Normalizer2::getNFCInstance(status);
}

// Configured once and then only read, which ICU allows from any number of threads.
const USpoofChecker& scriptChecker() {
    static const icu::LocalUSpoofCheckerPointer checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        icu::LocalUSpoofCheckerPointer made(uspoof_open(&status));
        uspoof_setChecks(made.getAlias(), USPOOF_RESTRICTION_LEVEL, &status);
        uspoof_setRestrictionLevel(made.getAlias(), USPOOF_HIGHLY_RESTRICTIVE);
        if (U_FAILURE(status)) throw std::runtime_error("the script checker is unavailable");
        return made;
    }();
    return *checker.getAlias();
}

// Latin with Cyrillic or Greek in one part is how look-alikes are made; Latin with the scripts
// written together with it (Han with Kana, Hangul or Bopomofo) is ordinary.
bool mixesScripts(std::string_view part) {
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t result = uspoof_checkUTF8(
        &scriptChecker(), part.data(), static_cast<std::int32_t>(part.size()), nullptr, &status);
    return U_FAILURE(status) || result != 0;
}

bool anyPartMixesScripts(std::string_view email) {
    const auto at = email.rfind('@');
    if (mixesScripts(email.substr(0, at))) return true;
    std::string_view domain = email.substr(at + 1);
    while (true) {
        const auto dot = domain.find('.');
        if (mixesScripts(domain.substr(0, dot))) return true;
        if (dot == std::string_view::npos) return false;
        domain.remove_prefix(dot + 1);
    }
}

}  // namespace

std::optional<std::string> emailKey(std::string_view email) {
    if (!isValidUtf8(email)) return std::nullopt;
    return normalised(icu::UnicodeString::fromUTF8(email), nfkcCasefold);
}

std::variant<EmailAddress, EmailError> readEmail(std::string_view text, EmailUse use) {
    const std::string_view address = trimmed(text);
    if (!isValidUtf8(address)) return EmailError{"Enter a valid email address"};
    if (hasControlCharacter(address)) {
        return EmailError{"Email addresses cannot contain control characters"};
    }
    if (!plausible(address)) return EmailError{"Enter a valid email address"};
    if (use == EmailUse::NewAccount) {
        if (hasFormatCharacter(address)) {
            return EmailError{"Email addresses cannot contain invisible formatting characters"};
        }
        if (anyPartMixesScripts(address)) {
            return EmailError{
                "Email addresses cannot mix alphabets, such as Latin and Cyrillic letters, within "
                "one part"};
        }
    }
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(address);
    EmailAddress email;
    email.typed = lowerAscii(address);
    email.key = normalised(unicode, nfkcCasefold);
    email.display = normalised(unicode.toLower(icu::Locale::getRoot()), nfc);
    return email;
}

}  // namespace fw
