// Keys for the accounts made before addresses had them. Two addresses that only look alike
// (case, width, composition, invisible characters) were two accounts then; both keep working.
#include "db/schema.h"

#include "util/email.h"
#include "util/unicode.h"

#include <map>
#include <vector>

namespace fw::db {

void assignEmailKeys(Database& database, const MigrationLog& log) {
    struct Account {
        std::string id;
        std::string email;
    };
    std::vector<Account> accounts;
    auto rows = database.prepare("SELECT id, email FROM users ORDER BY created_at, id");
    while (rows.step()) accounts.push_back(Account{rows.text(0), rows.text(1)});

    std::map<std::string, const Account*> holders;  // key → the oldest account with it
    for (const auto& account : accounts) {
        if (hasControlCharacter(account.email)) {
            log("account " + account.id + " (" + printable(account.email) +
                ") has control characters in its address, which sign-in refuses now; it needs a "
                "new address to sign in");
        }
        const auto key = emailKey(account.email);
        if (!key) {
            log("account " + account.id + " (" + printable(account.email) +
                ") has an address that is not UTF-8; it signs in with that exact address only");
            continue;
        }
        const auto [holder, fresh] = holders.emplace(*key, &account);
        if (!fresh) {
            log("accounts " + holder->second->id + " (" + printable(holder->second->email) +
                ") and " + account.id + " (" + printable(account.email) +
                ") have look-alike addresses; both are kept, the second signs in with its exact "
                "address only, every other spelling reaches the first");
            continue;
        }
        database.prepare("UPDATE users SET email_key = ?1 WHERE id = ?2")
            .bind(1, *key)
            .bind(2, account.id)
            .run();
    }
}

}  // namespace fw::db
