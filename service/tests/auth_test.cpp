// Sign-up, sign-in, refresh rotation and token expiry over real HTTP.
#include "support/test_service.h"

#include <gtest/gtest.h>

namespace fw::test {
namespace {

using Json = nlohmann::json;

// One endpoint serves both actions, and `mode` picks between "signup" and "signin".
Json credentials(const std::string& mode, const std::string& email, const std::string& password) {
    return Json{{"mode", mode}, {"email", email}, {"password", password}};
}

TEST(Auth, SignUpThenSignInGivesASessionWithTheDocumentedFields) {
    TestService service;
    // Blanks and capitals in the address are normalised at sign-up, so the plain lower-case form
    // finds the account below.
    const auto signup = service.request("POST", "/api/extension/auth",
                                        credentials("signup", "  Ada@Example.com ", "hunter22"));
    ASSERT_EQ(signup.status, 200) << signup.body;

    const auto signin = service.request("POST", "/api/extension/auth",
                                        credentials("signin", "ada@example.com", "hunter22"));
    ASSERT_EQ(signin.status, 200) << signin.body;
    const auto body = signin.json();
    EXPECT_TRUE(body["access_token"].is_string());
    EXPECT_TRUE(body["refresh_token"].is_string());
    // Each sign-in starts a session with its own tokens; the one from the sign-up is not handed
    // out again.
    EXPECT_NE(body["access_token"], signup.json()["access_token"]);
    // The service runs on the test's clock, so the expiry can be compared exactly instead of
    // within a margin.
    EXPECT_EQ(body["expires_at"], service.clock().nowSeconds() + 3600);
    EXPECT_EQ(body["user"]["email"], "ada@example.com");
    EXPECT_EQ(body["user"]["plan_tier"], "free");
    EXPECT_EQ(body["user"]["max_history_items"], 200);
    EXPECT_EQ(body["user"]["id"], signup.json()["user"]["id"]);
}

TEST(Auth, RefusalsCarryAnErrorText) {
    TestService service;
    // The "wrong password" and "address taken" cases depend on this account.
    service.signUp("taken@example.com", "clip-sync-pass");
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    // Bodies are raw strings, so that cut-off JSON, an array and an empty body can be sent as
    // well. A wrong password and an unknown account get the same 401, so the status of a sign-in
    // does not tell whether the address has an account.
    const std::vector<Case> cases = {
        {"wrong password", credentials("signin", "taken@example.com", "password2").dump(), 401},
        {"unknown account", credentials("signin", "nobody@example.com", "clip-sync-pass").dump(),
         401},
        {"address taken", credentials("signup", "taken@example.com", "clip-sync-pass").dump(), 409},
        {"short password", credentials("signup", "new@example.com", "12345").dump(), 400},
        {"unknown mode", credentials("login", "new@example.com", "clip-sync-pass").dump(), 400},
        {"not an address", credentials("signup", "nobody", "clip-sync-pass").dump(), 400},
        {"password not a string", R"({"mode":"signin","email":"a@b.c","password":123456})", 400},
        {"malformed json", R"({"mode":"signin",)", 400},
        {"array body", "[1,2,3]", 400},
        {"empty body", "", 400},
    };
    for (const auto& c : cases) {
        const auto reply = service.request("POST", "/api/extension/auth", c.body);
        EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.body;
        // Even when the request could not be parsed, the reply is JSON with an error string.
        EXPECT_TRUE(reply.json()["error"].is_string()) << c.name;
    }
    EXPECT_EQ(service.request("GET", "/api/extension/auth").status, 405);
}

// Returns the reply unchecked, because the throttling tests expect 200, 401 and 429 in turn.
HttpReply signIn(TestService& service, const std::string& email, const std::string& password) {
    return service.request("POST", "/api/extension/auth", credentials("signin", email, password));
}

TEST(Auth, FailedSignInsOfAnAccountBackOffExponentiallyUntilASuccess) {
    TestService service;
    service.signUp("guessed@example.com", "clip-sync-pass");
    // All five are still checked and answered with 401; the fifth sets the lock that the next
    // attempt meets.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(signIn(service, "guessed@example.com", "x").status, 401);
    // Locked for 1 s: even the right password is refused, without looking at it.
    const auto locked = signIn(service, "guessed@example.com", "clip-sync-pass");
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.header("retry-after"), "1");
    EXPECT_TRUE(locked.json()["error"].is_string());
    // Each round waits out the lock, fails once (401) and so doubles it, then tries again to read
    // the new wait. After 1 s the sixth failure locks for 2 s; the last round waits 8 s and leaves
    // 16 s. Attempts refused with 429 do not count as failures, or the waits would grow faster
    // than this.
    for (const int seconds : {1, 2, 4, 8}) {
        service.clock().advanceSeconds(seconds);
        EXPECT_EQ(signIn(service, "guessed@example.com", "x").status, 401) << seconds;
        const auto next = signIn(service, "guessed@example.com", "x");
        EXPECT_EQ(next.status, 429);
        EXPECT_EQ(next.header("retry-after"), std::to_string(seconds * 2));
    }
    // Exactly the lock left by the last round: an attempt is let through at the moment the wait
    // ends, not a second later.
    service.clock().advanceSeconds(16);
    EXPECT_EQ(signIn(service, "guessed@example.com", "clip-sync-pass").status, 200);
    // The success cleared the count: four more mistakes are answered normally.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(signIn(service, "guessed@example.com", "x").status, 401);
}

TEST(Auth, FailedSignInsFromOneAddressBackOffAcrossAccounts) {
    auto config = testConfig();
    // Four failures lock the address here. Each account below fails just once, well short of its
    // own limit, so a 429 can only come from the address.
    config.signInThrottle.addressFailures = 4;
    config.signInThrottle.maxBackoffSeconds = 60;
    TestService service(config);
    service.signUp("own@example.com", "clip-sync-pass");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(signIn(service, "victim" + std::to_string(i) + "@example.com", "x").status, 401);
    }
    EXPECT_EQ(signIn(service, "victim9@example.com", "x").status, 429);
    // The lock applies before the account matters: the right password for an account without any
    // failure is refused too.
    EXPECT_EQ(signIn(service, "own@example.com", "clip-sync-pass").status, 429);
    // The address's count outlives a success of its own, and is forgotten after the maximum.
    service.clock().advanceSeconds(1);
    // The first address lock lasts 1 s, like that of an account.
    EXPECT_EQ(signIn(service, "own@example.com", "clip-sync-pass").status, 200);
    // One more failure is answered, but it locks the address again at once, because the four from
    // before still count; a fresh count would have allowed three more.
    EXPECT_EQ(signIn(service, "victim5@example.com", "x").status, 401);
    EXPECT_EQ(signIn(service, "victim6@example.com", "x").status, 429);
    // As long as `maxBackoffSeconds`. Two failures in a row then both get 401, whereas a
    // remembered count would have turned the second into a 429.
    service.clock().advanceSeconds(60);
    EXPECT_EQ(signIn(service, "victim6@example.com", "x").status, 401);
    EXPECT_EQ(signIn(service, "victim7@example.com", "x").status, 401);
}

TEST(Auth, ConfirmEmailModeHoldsBackTheSession) {
    auto config = testConfig();
    config.confirmEmail = true;
    TestService service(config);
    const auto signup = service.request("POST", "/api/extension/auth",
                                        credentials("signup", "new@example.com", "clip-sync-pass"));
    ASSERT_EQ(signup.status, 200);
    // The sign-up succeeds with 200 but without tokens, so a client has to look at this flag
    // before it expects a session.
    EXPECT_EQ(signup.json()["requiresEmailConfirmation"], true);
    EXPECT_TRUE(signup.json()["message"].is_string());
    EXPECT_FALSE(signup.json().contains("access_token"));

    const auto signin = service.request("POST", "/api/extension/auth",
                                        credentials("signin", "new@example.com", "clip-sync-pass"));
    // 403 rather than 401: the password is right, but the account is not confirmed yet.
    EXPECT_EQ(signin.status, 403);
    EXPECT_TRUE(signin.json()["error"].is_string());
}

// Checks the status and returns the body, so that calls can be chained through the token of the
// previous reply.
Json refreshWith(TestService& service, const std::string& token, int expectedStatus) {
    const auto reply =
        service.request("POST", "/api/extension/refresh", Json{{"refresh_token", token}});
    EXPECT_EQ(reply.status, expectedStatus) << reply.body;
    // A reply other than 200 must carry an error text; a 200 passes without one.
    EXPECT_TRUE(reply.status == 200 || reply.json()["error"].is_string());
    return reply.json();
}

TEST(Auth, RefreshRotatesTheTokens) {
    TestService service;
    const auto account = service.signUp("rot@example.com");
    const auto rotated = refreshWith(service, account.refreshToken, 200);
    EXPECT_NE(rotated["refresh_token"], account.refreshToken);
    EXPECT_NE(rotated["access_token"], account.accessToken);
    EXPECT_EQ(rotated["user"]["id"], account.userId);
    // The replacement token can itself be refreshed, and the access token from that second step
    // opens a protected path.
    const auto next = refreshWith(service, rotated["refresh_token"], 200);
    EXPECT_EQ(service.request("GET", "/api/clips", "", next["access_token"]).status, 200);
}

TEST(Auth, ReusingASpentRefreshTokenRevokesItsWholeFamilyOnly) {
    TestService service;
    // The session whose refresh token gets used twice; `otherDevice` is a second session of the
    // same user.
    const auto stolen = service.signUp("family@example.com");
    const auto otherDevice =
        service.request("POST", "/api/extension/auth",
                        credentials("signin", "family@example.com", "clip-sync-pass"));
    ASSERT_EQ(otherDevice.status, 200);
    // The thief refreshes first; the user's copy of the same token then comes back.
    const auto thief = refreshWith(service, stolen.refreshToken, 200);
    const auto thiefNext = refreshWith(service, thief["refresh_token"], 200);
    // This token was spent two rotations ago. Showing it again is refused and also ends the
    // session that grew out of it, because the service cannot tell which holder is the rightful
    // one.
    refreshWith(service, stolen.refreshToken, 401);

    // These access tokens have not expired, so the 401 shows that a protected request also checks
    // whether the token's family is still valid.
    for (const auto& token : {thiefNext["access_token"], thief["access_token"]}) {
        EXPECT_EQ(service.request("GET", "/api/clips", "", token).status, 401);
    }
    // The newest refresh token was never used, yet it goes down with its family.
    refreshWith(service, thiefNext["refresh_token"], 401);
    // The access token from the original sign-up belongs to the family as well.
    EXPECT_EQ(service.request("GET", "/api/clips", "", stolen.accessToken).status, 401);
    // A separate sign-in is another family and keeps working.
    EXPECT_EQ(service.request("GET", "/api/clips", "", otherDevice.json()["access_token"]).status,
              200);
    // Refreshing works there too, so the revocation is tied to the family and not to the user.
    refreshWith(service, otherDevice.json()["refresh_token"], 200);

    const auto log = service.logLines();
    // Exactly one line: the refused refresh with `thiefNext` above, a token that was revoked but
    // never spent, adds no second report. The ASSERT also guards the index below.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("refresh token reuse"), std::string::npos);
    EXPECT_NE(log[0].find(stolen.userId), std::string::npos);
    // The line names the user, so the event can be followed up, but must not contain the tokens
    // themselves.
    for (const auto& secret : {stolen.refreshToken, stolen.accessToken}) {
        EXPECT_EQ(log[0].find(secret), std::string::npos);
    }
}

TEST(Auth, JsonEndpointsRequireTheJsonContentType) {
    TestService service;
    const auto account = service.signUp("types@example.com");
    // A valid sign-up for a free address, so the content type is the only thing left to refuse.
    const std::string body = credentials("signup", "cross@example.com", "clip-sync-pass").dump();
    for (const std::string_view type : {"text/plain", "application/x-www-form-urlencoded",
                                        "multipart/form-data; boundary=x", ""}) {
        const auto reply = httpRequest(service.port(), "POST", "/api/extension/auth", body, "",
                                       {{"Content-Type", std::string(type)}});
        EXPECT_EQ(reply.status, 415) << type;
        EXPECT_TRUE(reply.json()["error"].is_string());
    }
    // The sign-in endpoint is covered above; the protected ones among these get a valid token, so
    // that 415 cannot be masked by a 401.
    const std::vector<std::pair<std::string, std::string>> endpoints = {
        {"POST", "/api/extension/refresh"},
        {"POST", "/api/clips/sync"},
        {"POST", "/api/clips"},
        {"POST", "/api/collections"}};
    for (const auto& [method, path] : endpoints) {
        EXPECT_EQ(httpRequest(service.port(), method, path, "{}", account.accessToken,
                              {{"Content-Type", "text/plain"}})
                      .status,
                  415)
            << path;
    }
    // Nothing was created by the refused sign-up; the type's case and parameters do not matter.
    const auto accepted = httpRequest(service.port(), "POST", "/api/extension/auth", body, "",
                                      {{"Content-Type", "Application/JSON; charset=utf-8"}});
    // A second sign-up for a taken address would give 409, so the 200 shows that the four refused
    // requests created no account.
    EXPECT_EQ(accepted.status, 200) << accepted.body;
}

TEST(Auth, RefreshRefusesUnknownMissingAndAccessTokens) {
    TestService service;
    const auto account = service.signUp("r@example.com");
    // A well-formed request with a token that does not work is 401; an access token in the place
    // of a refresh token falls under this as well.
    EXPECT_EQ(
        service.request("POST", "/api/extension/refresh", Json{{"refresh_token", "nope"}}).status,
        401);
    EXPECT_EQ(
        service
            .request("POST", "/api/extension/refresh", Json{{"refresh_token", account.accessToken}})
            .status,
        401);
    // A missing token or one that is not a string is a fault in the request itself, hence 400 and
    // not 401.
    EXPECT_EQ(service.request("POST", "/api/extension/refresh", Json::object()).status, 400);
    EXPECT_EQ(service.request("POST", "/api/extension/refresh", Json{{"refresh_token", 7}}).status,
              400);
}

TEST(Auth, AccessTokensExpireAfterTheirLifetime) {
    auto config = testConfig();
    // Replaces the lifetime of 3600 seconds that sign-in has under the plain test config.
    config.accessTtlSeconds = 60;
    TestService service(config);
    const auto account = service.signUp("ttl@example.com");
    EXPECT_EQ(service.request("GET", "/api/clips", "", account.accessToken).status, 200);
    // 59 of 60 seconds have passed, the last full second in which the token works.
    service.clock().advanceSeconds(59);
    EXPECT_EQ(service.request("GET", "/api/clips", "", account.accessToken).status, 200);
    // At exactly 60 seconds the token is refused: the expiry second itself no longer counts as
    // valid.
    service.clock().advanceSeconds(1);
    const auto expired = service.request("GET", "/api/clips", "", account.accessToken);
    EXPECT_EQ(expired.status, 401);
    // A 401 names the scheme the client should authenticate with.
    EXPECT_EQ(expired.header("www-authenticate"), "Bearer");
    // The refresh token outlives the access token and still works.
    EXPECT_EQ(service
                  .request("POST", "/api/extension/refresh",
                           Json{{"refresh_token", account.refreshToken}})
                  .status,
              200);
}

TEST(Auth, ProtectedPathsNeedAValidBearerToken) {
    TestService service;
    for (const auto& [method, path] :
         std::vector<std::pair<std::string, std::string>>{{"GET", "/api/clips"},
                                                          {"POST", "/api/clips/sync"},
                                                          {"GET", "/api/collections"},
                                                          {"GET", "/api/vault/keys"},
                                                          {"GET", "/api/realtime/config"},
                                                          {"DELETE", "/api/clips/x"}}) {
        // No token and an unknown token get the same answer. The check comes before the path is
        // acted on: no clip "x" exists, yet the DELETE gives 401 and not 404.
        EXPECT_EQ(service.request(method, path).status, 401) << path;
        EXPECT_EQ(service.request(method, path, "", "made-up-token").status, 401) << path;
    }
    // The header is set by hand here to send a scheme other than Bearer, which counts as having no
    // token.
    const auto malformedScheme =
        httpRequest(service.port(), "GET", "/api/clips", "", "", {{"Authorization", "Basic abc"}});
    EXPECT_EQ(malformedScheme.status, 401);
}

}  // namespace
}  // namespace fw::test
