// New passwords: the ones guessed first are refused with a reason; existing ones keep working.
#include "support/test_service.h"

#include <gtest/gtest.h>

namespace fw::test {
namespace {

using Json = nlohmann::json;

// Sends sign-up requests to one running service and judges each password by the HTTP reply. A
// password from the refused table must give 400 with an error text that contains the expected
// reason, and one from the second list must give 200. Both loops go through signUp and share the
// service, so accepted accounts stay in it until the test ends.
HttpReply signUp(TestService& service, const std::string& email, const std::string& password) {
    return service.request("POST", "/api/extension/auth",
                           Json{{"mode", "signup"}, {"email", email}, {"password", password}});
}

TEST(Auth, PasswordsGuessedFirstAreRefusedWithAReason) {
    TestService service;
    struct Case {
        std::string password;
        const char* reason;  // part of the error text
    };
    const std::vector<Case> refused = {
        {"12345", "at least 6"},
        {"\u00E9\u00E9\u00E9\u00E9\u00E9", "at least 6"},  // ten bytes, five characters
        {"      ", "only spaces"},
        {"\t \u3000\u00A0  ", "only spaces"},
        {"123456", "common"},
        {"Password1", "common"},
        {"QWERTYUIOP", "common"},
        {"ada@example.com", "email address"},
        {" ADA@Example.com ", "email address"},
        {"\uFF41da@example.com", "email address"},
    };
    // The address stays the same for every refusal because the last three passwords are compared
    // with it: upper case, surrounding spaces or a full-width first letter must not hide the
    // match.
    for (const auto& c : refused) {
        const auto reply = signUp(service, "ada@example.com", c.password);
        EXPECT_EQ(reply.status, 400) << c.password;
        EXPECT_NE(reply.json()["error"].get<std::string>().find(c.reason), std::string::npos)
            << c.password << ": " << reply.body;
    }
    int n = 0;
    for (const char* password : {"ada@example.org", "\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9",
                                 "123456789-clips", "  spaced out  "}) {
        const auto email = "ada" + std::to_string(++n) + "@example.com";
        EXPECT_EQ(signUp(service, email, password).status, 200) << password;
    }
}

}  // namespace
}  // namespace fw::test
