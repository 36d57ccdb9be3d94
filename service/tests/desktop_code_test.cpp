// The desktop's browser sign-in by code exchange over real HTTP, on either backend: a code is
// redeemed once, within a minute, only with the verifier behind its challenge.
#include "store/desktop_codes.h"
#include "support/test_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace fw::test {
namespace {

using Json = nlohmann::json;

// The example of RFC 7636, appendix B.
const std::string kVerifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
// This is the verifier's S256 challenge: its SHA-256 in base64url without padding, so 32 bytes
// give 43 characters. The refusal cases below cut, extend and alter this value, and they count on
// that length and on the match with kVerifier.
const std::string kChallenge = "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM";

HttpReply mint(TestService& service, const std::string& token, const Json& body) {
    return service.request("POST", "/api/desktop/code", body, token);
}

// A failed mint is recorded but does not stop the test. The code then comes back as "" if the
// reply has none, and the caller's own redeem check fails next.
std::string mintCode(TestService& service, const Account& account) {
    const auto reply = mint(service, account.accessToken, Json{{"code_challenge", kChallenge}});
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.json().value("code", "");
}

// Sends no access token: the code and its verifier are all the desktop has to show at this point.
HttpReply redeem(TestService& service, const std::string& code, const std::string& verifier) {
    return service.request("POST", "/api/desktop/token",
                           Json{{"code", code}, {"code_verifier", verifier}});
}

TEST(Auth, DesktopCodeIsRedeemedOnceForASessionOfItsOwn) {
    EXPECT_EQ(codeChallengeOf(kVerifier), kChallenge);
    TestService service;
    const auto page = service.signUp("desk@example.com");
    const auto minted =
        mint(service, page.accessToken,
             Json{{"code_challenge", kChallenge}, {"code_challenge_method", "S256"}});
    ASSERT_EQ(minted.status, 200) << minted.body;
    // Exact equality is possible because the expected value comes from the service's own test
    // clock, not from the machine's time.
    EXPECT_EQ(minted.json()["expires_at"], service.clock().nowSeconds() + 60);
    EXPECT_EQ(minted.json()["expires_in"], 60);
    const std::string code = minted.json()["code"];

    const auto session = redeem(service, code, kVerifier);
    ASSERT_EQ(session.status, 200) << session.body;
    const auto body = session.json();
    EXPECT_EQ(body["user"]["email"], "desk@example.com");
    EXPECT_EQ(body["user"]["id"], page.userId);
    EXPECT_EQ(body["expires_at"], service.clock().nowSeconds() + 3600);
    // The desktop must not be handed the page's token. The two requests after this show that the
    // new access token and the new refresh token both work.
    EXPECT_NE(body["access_token"], page.accessToken);
    EXPECT_EQ(service.request("GET", "/api/clips", "", body["access_token"]).status, 200);
    const auto refreshed = service.request("POST", "/api/extension/refresh",
                                           Json{{"refresh_token", body["refresh_token"]}});
    EXPECT_EQ(refreshed.status, 200);

    const auto replayed = redeem(service, code, kVerifier);
    EXPECT_EQ(replayed.status, 400);
    EXPECT_EQ(replayed.json()["error"], "This sign-in code was already used");
    const auto log = service.logLines();
    // The whole flow, replay included, leaves exactly one log line. It must name the user and must
    // not contain the code.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(page.userId), std::string::npos);
    EXPECT_EQ(log[0].find(code), std::string::npos);
}

TEST(Auth, DesktopCodeRefusals) {
    TestService service;
    const auto page = service.signUp("refused@example.com");
    // The challenge is well formed in both requests, so the 401 can only be about the missing or
    // unknown access token.
    EXPECT_EQ(mint(service, "", Json{{"code_challenge", kChallenge}}).status, 401);
    EXPECT_EQ(mint(service, "not-a-token", Json{{"code_challenge", kChallenge}}).status, 401);
    // Each body breaks one rule: no challenge, 42 characters, 44 characters, a "+" that base64url
    // does not have (the length is still 43), a method other than S256, and a number in place of
    // text.
    for (const Json& body :
         {Json::object(), Json{{"code_challenge", kChallenge.substr(1)}},
          Json{{"code_challenge", kChallenge + "A"}},
          Json{{"code_challenge", "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw+cM"}},
          Json{{"code_challenge", kVerifier}, {"code_challenge_method", "plain"}},
          Json{{"code_challenge", 5}}}) {
        const auto reply = mint(service, page.accessToken, body);
        EXPECT_EQ(reply.status, 400) << body.dump();
        EXPECT_TRUE(reply.json()["error"].is_string());
    }

    // A wrong verifier is refused and leaves the code for the right one.
    const std::string code = mintCode(service, page);
    // RFC 7636 asks for at least 43 characters, so this verifier is well formed and is refused
    // only when compared with the challenge.
    const std::string otherVerifier(43, 'a');
    struct Case {
        const char* name;
        std::string code, verifier, error;
    };
    // An empty error means that the wording is left open. Dropping the first character of
    // kVerifier leaves 42, one too few; adding "/" makes it 43 again, but with a character a
    // verifier may not hold.
    const std::vector<Case> cases = {
        {"wrong verifier", code, otherVerifier,
         "The code verifier does not match this sign-in code"},
        {"unknown code", "made-up", kVerifier, "Unknown sign-in code"},
        {"no code", "", kVerifier, "Field 'code' is required"},
        {"verifier too short", code, kVerifier.substr(1), ""},
        {"verifier with a slash", code, kVerifier.substr(1) + "/", ""},
    };
    for (const auto& c : cases) {
        const auto reply = redeem(service, c.code, c.verifier);
        EXPECT_EQ(reply.status, 400) << c.name;
        EXPECT_TRUE(reply.json()["error"].is_string()) << c.name;
        if (!c.error.empty()) {
            EXPECT_EQ(reply.json()["error"], c.error) << c.name;
        }
    }
    // This has to follow the loop, as success spends the code. It shows that none of the refusals
    // above used the code up, the wrong verifier included.
    EXPECT_EQ(redeem(service, code, kVerifier).status, 200);
    EXPECT_EQ(service.request("GET", "/api/desktop/token").status, 405);
}

TEST(Auth, DesktopCodeExpiresAfterAMinute) {
    TestService service;
    const auto page = service.signUp("late@example.com");
    const std::string inTime = mintCode(service, page);
    // Together with the 60 seconds below this fixes the exact limit: at 59 seconds the code still
    // works, and at 60, when the clock reaches expires_at, it has already expired.
    service.clock().advanceSeconds(59);
    EXPECT_EQ(redeem(service, inTime, kVerifier).status, 200);
    const std::string late = mintCode(service, page);
    service.clock().advanceSeconds(60);
    const auto expired = redeem(service, late, kVerifier);
    EXPECT_EQ(expired.status, 400);
    EXPECT_EQ(expired.json()["error"], "This sign-in code has expired. Sign in again.");
    // Long after, the code is forgotten when new ones are made.
    service.clock().advanceSeconds(7200);
    // The new code belongs to another account, so old codes are cleared whoever owns them. The
    // answer for the late code changes from expired to unknown.
    mintCode(service, service.signUp("later@example.com"));
    EXPECT_EQ(redeem(service, late, kVerifier).json()["error"], "Unknown sign-in code");
}

TEST(Auth, DesktopCodeRedeemedFromManyConnectionsAtOnceIsSpentOnce) {
    TestService service;
    const auto page = service.signUp("race@example.com");
    const std::string code = mintCode(service, page);
    // The racers share these counters and the locals captured by reference, so the counters are
    // atomic and the joins must come before they are read or go out of scope.
    std::atomic<int> sessions = 0;
    std::atomic<int> refusals = 0;
    std::vector<std::thread> racers;
    racers.reserve(8);
    for (int i = 0; i < 8; ++i) {
        racers.emplace_back([&] {
            const auto reply = redeem(service, code, kVerifier);
            if (reply.status == 200) ++sessions;
            if (reply.status == 400 &&
                reply.json()["error"] == "This sign-in code was already used")
                ++refusals;
        });
    }
    for (auto& racer : racers) racer.join();
    // A reply of another kind raises neither counter. One success and seven refusals therefore
    // account for all eight requests, with no server error among them.
    EXPECT_EQ(sessions, 1);
    EXPECT_EQ(refusals, 7);
}

}  // namespace
}  // namespace fw::test
