// Email addresses as accounts know them: how one was typed, how a new account stores it, and
// the key that all spellings of one address share, so that look-alikes never make two accounts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace fw {

struct EmailAddress {
    // Trimmed, ASCII letters lowered: how addresses were stored before they had keys, and
    // still how an account whose key another account holds is found.
    std::string typed;
    // Lower-cased and composed (NFC): what a new account stores and shows.
    std::string display;
    // NFKC with Unicode case folding (invisible characters dropped): equal for every spelling
    // that looks or means the same, so one key belongs to one account.
    std::string key;
};

// Finding an account accepts any spelling of its address; a new account must be spelled plainly.
enum class EmailUse { Find, NewAccount };

struct EmailError {
    std::string message;  // for the person who typed it
};

// Reads an address after trimming white space. Refused: text that is no address, or not UTF-8,
// or holds a control character (Cc); for a new account also formatting characters (Cf, such as
// zero-width spaces and direction overrides) and a part (the name, or one label of the domain)
// that mixes scripts the way a forgery does, such as Latin letters with a Cyrillic one.
std::variant<EmailAddress, EmailError> readEmail(std::string_view text, EmailUse use);

// The key of an address stored before keys existed; nullopt when it is not valid UTF-8.
std::optional<std::string> emailKey(std::string_view email);

}  // namespace fw
