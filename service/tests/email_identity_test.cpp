// Account addresses: every spelling of one address reaches one account, and addresses that
// hide characters or forge letters are refused.
#include "support/test_service.h"

#include <gtest/gtest.h>

namespace fw::test {
namespace {

using Json = nlohmann::json;

HttpReply authenticate(TestService& service, const std::string& mode, const std::string& email,
                       const std::string& password = "clip-sync-pass") {
    return service.request("POST", "/api/extension/auth",
                           Json{{"mode", mode}, {"email", email}, {"password", password}});
}

TEST(Auth, LookAlikeSpellingsOfAnAddressReachItsOneAccount) {
    TestService service;
    struct Case {
        const char* name;
        std::string account;
        std::string lookAlike;
    };
    const std::vector<Case> cases = {
        {"fullwidth letter", "ada@example.com", "\uFF41da@example.com"},
        {"capitals", "bob@example.com", "BOB@EXAMPLE.COM"},
        {"Kelvin sign", "kate@example.com", "\u212Aate@example.com"},
        {"decomposed accent", "jos\u00E9@example.com", "jose\u0301@example.com"},
        {"non-ASCII capitals", "j\u00F3s\u00E9@example.org", "J\u00D3S\u00C9@example.org"},
        {"sharp s", "stra\u00DFe@example.com", "STRASSE@example.com"},
    };
    for (const auto& c : cases) {
        const auto account = service.signUp(c.account, "clip-sync-pass");
        EXPECT_EQ(authenticate(service, "signup", c.lookAlike).status, 409) << c.name;
        const auto signedIn = authenticate(service, "signin", c.lookAlike);
        ASSERT_EQ(signedIn.status, 200) << c.name << ": " << signedIn.body;
        EXPECT_EQ(signedIn.json()["user"]["id"], account.userId) << c.name;
    }
    // What a new account shows is lower-cased and composed.
    EXPECT_EQ(authenticate(service, "signup", "ZO\u0308E@Example.com").json()["user"]["email"],
              "z\u00F6e@example.com");
}

TEST(Auth, AddressesWithHiddenOrForgedCharactersAreRefused) {
    TestService service;
    service.signUp("ada@example.com", "clip-sync-pass");
    struct Case {
        const char* name;
        std::string email;
        const char* message;  // part of the error text
    };
    const std::vector<Case> newAccounts = {
        {"zero-width space", "a\u200Bda@example.com", "invisible"},
        {"soft hyphen", "a\u00ADda@example.com", "invisible"},
        {"right-to-left override", "\u202Emoc.elpmaxe@ada", "invisible"},
        {"Cyrillic a among Latin", "\u0430da@example.com", "mix alphabets"},
        {"Greek omicron in the domain", "ada@examp\u03BFle.com", "mix alphabets"},
        {"NUL", std::string("ada@example.com\0zz", 18), "control"},
        {"escape sequence", "ada\x1b[31m@example.com", "control"},
        {"C1 control", "ada\u0085x@example.com", "control"},
    };
    for (const auto& c : newAccounts) {
        const auto reply = authenticate(service, "signup", c.email);
        EXPECT_EQ(reply.status, 400) << c.name;
        EXPECT_NE(reply.json()["error"].get<std::string>().find(c.message), std::string::npos)
            << c.name << ": " << reply.body;
    }
    // Control characters are refused at sign-in too: on PostgreSQL text ends at a NUL, so
    // "ada@example.com\0zz" would otherwise reach Ada's account under another name.
    for (const std::string& email :
         {std::string("ada@example.com\0zz", 18), std::string("ada@example.com\x7f")}) {
        EXPECT_EQ(authenticate(service, "signin", email).status, 400);
    }
    // Finding an account forgives invisible characters, as they are not part of its key.
    EXPECT_EQ(authenticate(service, "signin", "a\u200Bda@example.com").status, 200);
    // One script to a part is fine, whichever it is, as are scripts written together.
    for (const char* email :
         {"\u0438\u0432\u0430\u043D@\u043F\u043E\u0447\u0442\u0430.\u0440\u0444",
          "yamada\u5C71\u7530@example.jp", "\u03B1\u03BB\u03C6\u03B1@example.gr"}) {
        EXPECT_EQ(authenticate(service, "signup", email).status, 200) << email;
    }
}

TEST(Auth, FailedSignInsCountAgainstTheAccountHoweverItIsSpelled) {
    TestService service;
    service.signUp("guess@example.com", "clip-sync-pass");
    const std::vector<std::string> spellings = {"GUESS@example.com", "\uFF47uess@example.com",
                                                "gu\u200Bess@example.com", "Guess@Example.COM",
                                                " guess@example.com "};
    for (const auto& spelling : spellings) {
        EXPECT_EQ(authenticate(service, "signin", spelling, "wrong-guess").status, 401) << spelling;
    }
    EXPECT_EQ(authenticate(service, "signin", "guess@example.com").status, 429);
}

}  // namespace
}  // namespace fw::test
