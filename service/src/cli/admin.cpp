// Seeding and account maintenance without the HTTP API; nothing secret is ever printed.
#include "cli/admin.h"

#include "api/clip_input.h"
#include "api/collection_color.h"
#include "api/json_input.h"
#include "api/password_policy.h"
#include "store/accounts.h"
#include "store/clips.h"
#include "store/collections.h"
#include "store/vault.h"
#include "util/text.h"
#include "util/unicode.h"

#include <istream>
#include <iterator>
#include <ostream>

namespace fw {
namespace {

// One line from standard input without its line ending; the secret is used exactly as typed.
std::string readSecretLine(std::istream& in) {
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// JSON with every character past ASCII escaped, so that no stored text can move the terminal's
// cursor or reorder the line.
std::string printableJson(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

// The address as the API reads it; a refusal is printed, escaped, and answers nullopt.
std::optional<EmailAddress> emailArgument(const std::string& text, EmailUse use,
                                          std::ostream& err) {
    auto email = readEmail(text, use);
    if (const auto* error = std::get_if<EmailError>(&email)) {
        err << printable(text) << ": " << error->message << "\n";
        return std::nullopt;
    }
    return std::get<EmailAddress>(std::move(email));
}

// The account the address reaches; a missing one is printed, escaped.
std::optional<User> accountArgument(Store& store, const std::string& text, std::ostream& err) {
    const auto email = emailArgument(text, EmailUse::Find, err);
    if (!email) return std::nullopt;
    auto user = store.with([&](db::Database& database) -> std::optional<User> {
        const auto found = findUserByEmail(database, *email);
        if (!found) return std::nullopt;
        return found->user;
    });
    if (!user) err << "no account for " << printable(text) << "\n";
    return user;
}

// An account's stored address read back as an address, for comparing a password with it.
EmailAddress addressOf(const User& user) {
    return EmailAddress{user.email, user.email, emailKey(user.email).value_or(user.email)};
}

int userCommand(const std::vector<std::string>& command, const ApiConfig& config, Store& store,
                const Clock& clock, std::istream& in, std::ostream& out, std::ostream& err) {
    const std::string& action = command[1];
    if (action != "add" && action != "password" && action != "confirm") {
        err << "unknown user command " << printable(action) << "\n";
        return 2;
    }
    if (action == "confirm") {
        const auto user = accountArgument(store, command[2], err);
        if (!user) return 1;
        store.with([&](db::Database& database) { confirmEmail(database, user->id); });
        out << "confirmed " << printable(user->email) << "\n";
        return 0;
    }
    std::optional<User> existing;
    std::optional<EmailAddress> newAddress;
    if (action == "password") {
        existing = accountArgument(store, command[2], err);
        if (!existing) return 1;
    } else {
        newAddress = emailArgument(command[2], EmailUse::NewAccount, err);
        if (!newAddress) return 1;
    }
    const std::string password = readSecretLine(in);
    const auto problem = passwordProblem(password, newAddress ? *newAddress : addressOf(*existing));
    if (problem) {
        err << "the password (on standard input) is refused: " << *problem << "\n";
        return 1;
    }
    const PasswordHash hash = hashPassword(password, config.passwordIterations);
    if (existing) {
        // A new password is how an account is recovered: every session made with the old one
        // ends with it, realtime channels included.
        const int ended = store.with([&](db::Database& database) {
            db::Transaction transaction(database);
            setPasswordHash(database, existing->id, hash);
            const int sessions = revokeUserTokens(database, existing->id);
            transaction.commit();
            return sessions;
        });
        out << "password changed for " << printable(existing->email) << "; ended " << ended
            << (ended == 1 ? " session" : " sessions") << "\n";
        return 0;
    }
    const auto user = store.with([&](db::Database& database) {
        return createUser(database, *newAddress, hash, true, clock.nowMillis());
    });
    if (!user) {
        err << "an account for " << printable(newAddress->display) << " already exists\n";
        return 1;
    }
    out << "added " << printable(user->email) << " (" << user->id << ")\n";
    return 0;
}

int vaultCommand(const std::string& email, const ApiConfig& config, Store& store, std::istream& in,
                 std::ostream& out, std::ostream& err) {
    const auto user = accountArgument(store, email, err);
    if (!user) return 1;
    const std::string passphrase = readSecretLine(in);
    if (passphrase.empty()) {
        err << "the passphrase is read from standard input and must not be empty\n";
        return 1;
    }
    const VaultKeys keys = makeVaultKeys(passphrase, config.vaultIterations);
    const bool stored = store.with(
        [&](db::Database& database) { return storeVaultKeys(database, user->id, keys); });
    if (!stored) {
        err << "the vault of " << printable(user->email) << " is already enabled\n";
        return 1;
    }
    out << "vault enabled for " << printable(user->email) << "\n";
    return 0;
}

int collectionCommand(const std::vector<std::string>& command, Store& store, const Clock& clock,
                      std::ostream& out, std::ostream& err) {
    const auto user = accountArgument(store, command[2], err);
    if (!user) return 1;
    // The API's rules: a name of at most 200 bytes of text, a colour the desktop can draw.
    const std::string_view name = trimmed(command[3]);
    if (name.empty() || name.size() > 200 || !isValidUtf8(name)) {
        err << "the collection name must be text of 1 to 200 bytes\n";
        return 1;
    }
    const std::optional<std::string> color =
        command.size() > 4 ? collectionColor(command[4]) : std::nullopt;
    if (command.size() > 4 && !color) {
        err << printable(command[4]) << ": " << kCollectionColorRule << "\n";
        return 1;
    }
    const auto collection = store.with([&](db::Database& database) {
        return addCollection(database, user->id, name, color, clock.nowMillis());
    });
    out << printableJson(collection) << "\n";
    return 0;
}

int clipCommand(const std::string& email, Store& store, const Clock& clock, std::istream& in,
                std::ostream& out, std::ostream& err) {
    const auto user = accountArgument(store, email, err);
    if (!user) return 1;
    const std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto parsed = parseObject(body);
    if (const auto* error = std::get_if<ApiError>(&parsed)) {
        err << error->message << "\n";
        return 1;
    }
    const auto clip = clipFromCreateBody(std::get<nlohmann::json>(parsed));
    if (const auto* error = std::get_if<ApiError>(&clip)) {
        err << error->message << "\n";
        return 1;
    }
    const auto& input = std::get<ClipInput>(clip);
    const auto write = store.with([&](db::Database& database) -> std::optional<ClipWrite> {
        if (input.collectionId && !collectionBelongsTo(database, user->id, *input.collectionId)) {
            return std::nullopt;
        }
        return upsertClip(database, user->id, input, clock.nowMillis());
    });
    if (!write) {
        err << "unknown collection_id\n";
        return 1;
    }
    out << printableJson(write->clip) << "\n";
    return 0;
}

}  // namespace

int runAdminCommand(const std::vector<std::string>& command, const ApiConfig& config, Store& store,
                    const Clock& clock, std::istream& in, std::ostream& out, std::ostream& err) {
    const auto is = [&](std::string_view group, std::string_view action, std::size_t minArgs,
                        std::size_t maxArgs) {
        return command.size() >= minArgs && command.size() <= maxArgs && command[0] == group &&
               (action.empty() || command[1] == action);
    };
    if (is("user", "", 3, 3)) return userCommand(command, config, store, clock, in, out, err);
    if (is("vault", "enable", 3, 3)) return vaultCommand(command[2], config, store, in, out, err);
    if (is("collection", "add", 4, 5)) return collectionCommand(command, store, clock, out, err);
    if (is("clip", "add", 3, 3)) return clipCommand(command[2], store, clock, in, out, err);
    err << "unknown command; see --help\n";
    return 2;
}

}  // namespace fw
