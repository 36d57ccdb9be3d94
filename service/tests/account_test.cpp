// Collections, vault keys, realtime config, CORS, pages and the test-only hooks.
#include "cli/admin.h"
#include "store/vault.h"
#include "support/test_service.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fw::test {
namespace {

using Json = nlohmann::json;

TEST(Account, CollectionsAreListedInCreationOrder) {
    TestService service;
    const auto account = service.signUp("col@example.com");
    // A new account gets an empty array, not null or a missing key, so a client can loop over the
    // reply as it is.
    EXPECT_EQ(service.request("GET", "/api/collections", "", account.accessToken).json(),
              Json({{"collections", Json::array()}}));
    service.request("POST", "/api/collections", Json{{"name", "Work"}, {"color", "#ff0000"}},
                    account.accessToken);
    service.request("POST", "/api/collections", Json{{"name", "Home"}}, account.accessToken);
    const auto list =
        service.request("GET", "/api/collections", "", account.accessToken).json()["collections"];
    // An ASSERT, because the lines below index both elements.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["name"], "Work");
    EXPECT_EQ(list[0]["color"], "#ff0000");
    // A collection made without a colour has no "color" key at all, rather than a null one.
    EXPECT_FALSE(list[1].contains("color"));
    // A name of blanks only counts as no name.
    EXPECT_EQ(service.request("POST", "/api/collections", Json{{"name", "  "}}, account.accessToken)
                  .status,
              400);
}

TEST(Account, CollectionColoursAreOnlyThoseTheDesktopCanDraw) {
    TestService service;
    const auto account = service.signUp("colours@example.com");
    const auto create = [&](const Json& color) {
        return service.request("POST", "/api/collections", Json{{"name", "C"}, {"color", color}},
                               account.accessToken);
    };
    // Covers hex with 3, 4, 6 and 8 digits, comma and space separators, an alpha as percentage or
    // bare fraction, a negative hue and upper-case function names.
    for (const char* color :
         {"#2563eb", "#FFF", "#ffff", "#2563eb80", "rgb(37, 99, 235)", "rgba(37 99 235 / 50%)",
          "RGB(0,0,0)", "hsl(221, 83%, 53%)", "hsla(-30deg 100% 0% / .5)"}) {
        const auto reply = create(color);
        EXPECT_EQ(reply.status, 201) << color << ": " << reply.body;
        // The colour comes back as it was written: "RGB(0,0,0)" keeps its capitals and "#FFF" is
        // not expanded.
        EXPECT_EQ(reply.json()["collection"]["color"], color);
    }
    // Blanks around the value are the exception: they are trimmed off before the check and are not
    // stored.
    EXPECT_EQ(create("  #abc ").json()["collection"]["color"], "#abc");
    // Near misses (five digits, a channel of 256, a saturation of 101%), named colours, and text
    // that would carry further CSS or markup into a style.
    for (const char* color :
         {"red;}<script>", "red", "2563eb", "#12345", "#gggggg", "rgb(256, 0, 0)",
          "hsl(0, 101%, 50%)", "url(https://evil.test/x.png)", "#fff; background: red", "",
          "var(--primary)", "expression(alert(1))"}) {
        const auto reply = create(color);
        EXPECT_EQ(reply.status, 400) << color;
        // The text must name the colour, which shows that this check refused the request and not,
        // say, the one on the name.
        EXPECT_NE(reply.json()["error"].get<std::string>().find("colour"), std::string::npos);
    }
    // No colour at all is still fine: the desktop draws its default.
    EXPECT_EQ(create(nullptr).status, 201);
    // 9 accepted colours, the trimmed "#abc" and the one without a colour make 11, so none of the
    // refused requests left a collection behind.
    EXPECT_EQ(service.request("GET", "/api/collections", "", account.accessToken)
                  .json()["collections"]
                  .size(),
              11u);
}

TEST(Account, VaultKeysDefaultToDisabledAndUnwrapWithThePassphrase) {
    TestService service;
    const auto account = service.signUp("keys@example.com");
    const auto before = service.request("GET", "/api/vault/keys", "", account.accessToken).json();
    // The whole object is compared, so an added or missing field fails here too. Salt and key are
    // null until a vault is enabled, while the iteration count already has a value.
    EXPECT_EQ(before, Json({{"vault_e2ee_enabled", false},
                            {"vault_kdf_salt", nullptr},
                            {"vault_kdf_iterations", 600000},
                            {"vault_wrapped_key", nullptr}}));

    // Only the line end is taken off the passphrase. The space before it is part of the secret, as
    // the two unwraps below show.
    std::istringstream passphrase("correct horse \n");
    std::ostringstream out;
    std::ostringstream err;
    // The command works on the store of the running service, so the next request sees the change
    // without a restart.
    ASSERT_EQ(runAdminCommand({"vault", "enable", "keys@example.com"}, testConfig(),
                              service.store(), service.clock(), passphrase, out, err),
              0)
        << err.str();
    const auto after = service.request("GET", "/api/vault/keys", "", account.accessToken).json();
    EXPECT_EQ(after["vault_e2ee_enabled"], true);
    // Once enabled, the reply carries the count this key was wrapped with, no longer the 600000
    // from before. A client has to derive with the reported number, or the unwrap fails.
    EXPECT_EQ(after["vault_kdf_iterations"], 1000);
    const std::string wrapped = after["vault_wrapped_key"];
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test.
    EXPECT_EQ(wrapped.rfind("wrap:v1:", 0), 0u);
    // 12-byte IV and a 32-byte key with its 16-byte tag, all in lower-case hex.
    EXPECT_EQ(wrapped.size(), std::string("wrap:v1::").size() + 24 + 96);

    // Built from the API reply alone: salt, count and wrapped key are all a client needs besides
    // the passphrase.
    const VaultKeys keys{after["vault_kdf_salt"], 1000, wrapped};
    EXPECT_TRUE(unwrapVaultKeyHex(keys, "correct horse "));
    EXPECT_FALSE(unwrapVaultKeyHex(keys, "correct horse"));  // the trailing space matters

    std::istringstream again("other\n");
    // A vault that is already enabled is not set up again, even with another passphrase; the
    // command fails with 1.
    EXPECT_EQ(runAdminCommand({"vault", "enable", "keys@example.com"}, testConfig(),
                              service.store(), service.clock(), again, out, err),
              1);
}

TEST(Account, RealtimeConfigNamesThisServiceAndItsPublicKey) {
    TestService service;
    const auto account = service.signUp("rt@example.com");
    const auto config =
        service.request("GET", "/api/realtime/config", "", account.accessToken).json();
    // The port differs between runs, so the expected address is built from the one this service
    // listens on.
    EXPECT_EQ(config["url"], "http://127.0.0.1:" + std::to_string(service.port()));
    EXPECT_EQ(config["anonKey"], testConfig().anonKey);
}

TEST(Account, CorsAnswersOnlyTheConfiguredOrigins) {
    TestService service;
    for (const char* origin :
         {"ferrowyn://app", "http://localhost:1420", "http://127.0.0.1:1420"}) {
        // Browsers send a preflight without credentials, so it has to be answered without a token,
        // although the path itself needs one.
        const auto preflight = httpRequest(service.port(), "OPTIONS", "/api/clips", "", "",
                                           {{"Origin", origin},
                                            {"Access-Control-Request-Method", "PATCH"},
                                            {"Access-Control-Request-Headers", "authorization"}});
        EXPECT_EQ(preflight.status, 204) << origin;
        EXPECT_EQ(preflight.header("access-control-allow-origin"), origin);
        EXPECT_NE(preflight.header("access-control-allow-methods").find("PATCH"),
                  std::string::npos);
        EXPECT_NE(preflight.header("access-control-allow-headers").find("Authorization"),
                  std::string::npos);
        // No token here either. The origin header must be on refusals as well, or a browser would
        // hide the status from the page that asked.
        const auto plain =
            httpRequest(service.port(), "GET", "/api/clips", "", "", {{"Origin", origin}});
        EXPECT_EQ(plain.header("access-control-allow-origin"), origin);
    }
    const auto foreign =
        httpRequest(service.port(), "OPTIONS", "/api/clips", "", "",
                    {{"Origin", "https://evil.example"}, {"Access-Control-Request-Method", "GET"}});
    EXPECT_EQ(foreign.status, 403);
    EXPECT_EQ(foreign.header("access-control-allow-origin"), "");
    // For a plain request from a foreign origin the test looks at the header, not the status: its
    // absence is what makes a browser withhold the reply from the calling script.
    EXPECT_EQ(httpRequest(service.port(), "GET", "/api/clips", "", "",
                          {{"Origin", "https://evil.example"}})
                  .header("access-control-allow-origin"),
              "");
}

TEST(Account, PagesAreServedWithAStrictPolicyAndUnknownPathsAre404) {
    TestService service;
    for (const char* path : {"/desktop/auth?port=1234&state=abc&provider=google", "/dashboard",
                             "/login?mode=reset&email=a%40b.c"}) {
        const auto page = service.request("GET", path);
        EXPECT_EQ(page.status, 200) << path;
        EXPECT_EQ(page.header("content-type"), "text/html; charset=utf-8");
        // A search rather than a comparison, so the policy may hold further directives that open
        // up single sources.
        EXPECT_NE(page.header("content-security-policy").find("default-src 'none'"),
                  std::string::npos);
    }
    // Nothing from the query reaches the markup.
    const auto page =
        service.request("GET", "/desktop/auth?port=1&state=%3Cscript%3Ex&provider=%3Cb%3E");
    EXPECT_EQ(page.body.find("<script>x"), std::string::npos);
    EXPECT_EQ(page.body.find("<b>"), std::string::npos);
    EXPECT_EQ(service.request("GET", "/assets/desktop-auth.js").header("content-type"),
              "text/javascript; charset=utf-8");
    EXPECT_EQ(service.request("GET", "/nowhere").status, 404);
    // Sent with a valid token, so that a 401 for a missing one cannot take the place of the 404.
    EXPECT_EQ(
        service.request("GET", "/api/nowhere", "", service.signUp("p@example.com").accessToken)
            .status,
        404);
    // A known path with the wrong method is 405, which keeps it apart from an unknown path.
    EXPECT_EQ(service.request("POST", "/dashboard").status, 405);
}

TEST(TestHooks, AreAbsentUnlessSwitchedOn) {
    TestService service;
    // With the hooks off, their paths answer like any path that does not exist.
    EXPECT_EQ(service.request("POST", "/__test/reset").status, 404);
    EXPECT_EQ(service.request("GET", "/__test/requests?path=/api/extension/refresh").status, 404);
    EXPECT_EQ(service
                  .request("POST", "/__test/fault",
                           Json{{"method", "GET"}, {"path", "/dashboard"}, {"status", 503}})
                  .status,
              404);
    // The refused fault asked for 503 on this very path, so a 200 shows that it was not quietly
    // stored.
    EXPECT_EQ(service.request("GET", "/dashboard").status, 200);
}

TEST(TestHooks, InjectFaultsAndCountRequests) {
    auto config = testConfig();
    // Has to be set before the service is built, which takes the config in its constructor.
    config.testHooks = true;
    TestService service(config);
    const auto account = service.signUp("hooks@example.com");
    const Json refresh{{"refresh_token", account.refreshToken}};
    // "count" limits the fault to the next two matching requests; the third one reaches the real
    // handler.
    ASSERT_EQ(service
                  .request("POST", "/__test/fault",
                           Json{{"method", "POST"},
                                {"path", "/api/extension/refresh"},
                                {"status", 503},
                                {"count", 2}})
                  .status,
              200);
    for (int i = 0; i < 2; ++i) {
        const auto faulted = service.request("POST", "/api/extension/refresh", refresh);
        EXPECT_EQ(faulted.status, 503);
        EXPECT_TRUE(faulted.json()["error"].is_string());
    }
    // Refresh tokens work once, so this success also shows that the two faulted requests were
    // answered before the token was spent.
    EXPECT_EQ(service.request("POST", "/api/extension/refresh", refresh).status, 200);
    // Two faulted requests and one real one: injected answers are counted as well.
    EXPECT_EQ(service.request("GET", "/__test/requests?path=/api/extension/refresh").json(),
              Json({{"count", 3}}));
    // Clears the request counts; the same query then gives 0 instead of 3.
    EXPECT_EQ(service.request("POST", "/__test/reset").status, 200);
    EXPECT_EQ(service.request("GET", "/__test/requests?path=%2Fapi%2Fextension%2Frefresh").json(),
              Json({{"count", 0}}));
    // A fault needs more than a method: without path and status the request is refused.
    EXPECT_EQ(service.request("POST", "/__test/fault", Json{{"method", "POST"}}).status, 400);
}

}  // namespace
}  // namespace fw::test
