// Admin sub-commands: secrets come from standard input and land only in hashed or wrapped form.
#include "support/test_service.h"

#include <gtest/gtest.h>

namespace fw::test {
namespace {

// `input` is what the command reads from standard input; the empty default suits commands that
// take everything from their arguments.
AdminRun admin(TestService& service, const std::vector<std::string>& command,
               const std::string& input = "") {
    return runAdmin(service, command, input);
}

TEST(Admin, UserAddCreatesAnAccountThatCanSignIn) {
    TestService service;
    // The address is given with capitals but stored in lower case: the sign-in below uses the
    // lower-case form, and adding that form again is refused as a duplicate.
    const auto added = admin(service, {"user", "add", "Admin@Example.com"}, "s3cret-pass\n");
    ASSERT_EQ(added.status, 0) << added.err;
    // The secret must not be echoed, since the output may end up in a terminal history or a log.
    EXPECT_EQ(added.out.find("s3cret-pass"), std::string::npos);
    EXPECT_EQ(service
                  .request("POST", "/api/extension/auth",
                           nlohmann::json{{"mode", "signin"},
                                          {"email", "admin@example.com"},
                                          {"password", "s3cret-pass"}})
                  .status,
              200);
    EXPECT_EQ(admin(service, {"user", "add", "admin@example.com"}, "another1\n").status, 1);
    // Five characters are too few for a password.
    EXPECT_EQ(admin(service, {"user", "add", "short@example.com"}, "12345\n").status, 1);
    // The API's password rules hold here too, for a new account and a changed password.
    const auto common = admin(service, {"user", "add", "common@example.com"}, "qwerty123\n");
    EXPECT_EQ(common.status, 1);
    EXPECT_NE(common.err.find("common"), std::string::npos) << common.err;
    // A password equal to the account's own address is refused.
    EXPECT_EQ(
        admin(service, {"user", "password", "admin@example.com"}, "admin@example.com\n").status, 1);

    ASSERT_EQ(admin(service, {"user", "password", "admin@example.com"}, "new-pass-1\n").status, 0);
    EXPECT_EQ(service
                  .request("POST", "/api/extension/auth",
                           nlohmann::json{{"mode", "signin"},
                                          {"email", "admin@example.com"},
                                          {"password", "new-pass-1"}})
                  .status,
              200);
}

TEST(Admin, CollectionAndClipSeeding) {
    TestService service;
    const auto account = service.signUp("seed@example.com");
    const auto collection =
        admin(service, {"collection", "add", "seed@example.com", "Work", "#2563eb"});
    ASSERT_EQ(collection.status, 0) << collection.err;
    // The command prints the new collection as JSON, so its id can be fed into the next command.
    const auto collectionId = nlohmann::json::parse(collection.out)["id"].get<std::string>();

    // The clip arrives as a JSON object on standard input, with the field names the API uses, and
    // the account is picked by its address.
    const auto clip =
        admin(service, {"clip", "add", "seed@example.com"},
              nlohmann::json{{"content", "seeded text"}, {"collection_id", collectionId}}.dump());
    ASSERT_EQ(clip.status, 0) << clip.err;
    // Read back over HTTP to show that the command wrote to the store the service is serving from.
    const auto listed =
        service.request("GET", "/api/clips", "", account.accessToken).json()["clips"];
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["content"], "seeded text");
    EXPECT_EQ(listed[0]["collection_id"], collectionId);

    // A clip marked as secret is not taken with plain text content.
    EXPECT_EQ(admin(service, {"clip", "add", "seed@example.com"},
                    R"({"content":"AKIA0000","is_secret":true})")
                  .status,
              1);
    EXPECT_EQ(admin(service, {"clip", "add", "nobody@example.com"}, R"({"content":"x"})").status,
              1);
    EXPECT_EQ(admin(service, {"clip", "add", "seed@example.com"}, "not json").status, 1);
    // The status tells the cases apart: 1 for a known command that failed, 2 for a command that
    // does not exist.
    EXPECT_EQ(admin(service, {"frobnicate"}).status, 2);
}

TEST(Admin, RefusesWhatTheApiRefusesAndPrintsNoControlCharacter) {
    TestService service;
    struct Case {
        std::vector<std::string> command;
        const char* reason;  // part of the error output
    };
    const std::vector<Case> refused = {
        {{"user", "add", ""}, "valid email"},
        {{"user", "add", "not-an-email"}, "valid email"},
        {{"user", "add",
          "\x1b]0;owned\x07"
          "ada@example.com"},
         "control"},
        {{"user", "add", "a\u202Eda@example.com"}, "invisible"},
        {{"user", "add", "\u0430da@example.com"}, "mix alphabets"},
        {{"user", "add", "ada\xff@example.com"}, "valid email"},
        {{"user", "password", "\x1b[2Jnobody@example.com"}, "control"},
        {{"user", "confirm", "nobody\u202E@example.com"}, "no account"},
    };
    for (const auto& c : refused) {
        // The password is acceptable in every case, so the refusal must come from the address.
        const auto run = admin(service, c.command, "a-fine-pass-1\n");
        EXPECT_EQ(run.status, 1) << c.command[2];
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        // Whatever the message quotes, these raw bytes must not reach the terminal, where they
        // could retitle the window or reverse the text.
        for (const char* raw : {"\x1b", "\x07", "\u202E", "\xff"}) {
            EXPECT_EQ(run.err.find(raw), std::string::npos) << run.err;
        }
    }
    // The character is shown in escaped form instead of being dropped, so the operator can see
    // what was wrong. The output holds a single backslash; the second is C++ quoting.
    EXPECT_NE(
        admin(service, {"user", "add", "\x1b[31m@x.io"}, "a-fine-pass-1\n").err.find("\\u{1B}"),
        std::string::npos);

    ASSERT_EQ(admin(service, {"user", "add", "col@example.com"}, "a-fine-pass-1\n").status, 0);
    const auto badColour =
        admin(service, {"collection", "add", "col@example.com", "Work", "red;}<script>"});
    EXPECT_EQ(badColour.status, 1);
    EXPECT_NE(badColour.err.find("colour"), std::string::npos) << badColour.err;
    EXPECT_EQ(admin(service, {"collection", "add", "col@example.com", "  "}).status, 1);
    // Stored text comes back as JSON escaped down to ASCII.
    const auto named =
        admin(service, {"collection", "add", "col@example.com", "Work\u202E\x1b[0m", "#2563eb"});
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.out.find('\x1b'), std::string::npos) << named.out;
    EXPECT_EQ(named.out.find("\u202E"), std::string::npos) << named.out;
    // Parsing the output gives back the exact name, so the escaping loses nothing.
    EXPECT_EQ(nlohmann::json::parse(named.out)["name"], "Work\u202E\x1b[0m");
}

TEST(Admin, ConfirmLetsAHeldBackAccountSignIn) {
    auto config = testConfig();
    config.confirmEmail = true;
    TestService service(config);
    // Leaves an account that waits for confirmation; until the command below runs, signing in to
    // it is refused.
    service.request(
        "POST", "/api/extension/auth",
        nlohmann::json{
            {"mode", "signup"}, {"email", "c@example.com"}, {"password", "clip-sync-pass"}});
    ASSERT_EQ(admin(service, {"user", "confirm", "c@example.com"}).status, 0);
    EXPECT_EQ(service
                  .request("POST", "/api/extension/auth",
                           nlohmann::json{{"mode", "signin"},
                                          {"email", "c@example.com"},
                                          {"password", "clip-sync-pass"}})
                  .status,
              200);
}

}  // namespace
}  // namespace fw::test
